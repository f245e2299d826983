// The options of an in-process headless run whose data directory and trace are named `name` in
// `dir`, at the tests' usual seed; each test adds what its run plays.
#pragma once
#include <string>

#include "app/Options.h"
#include "support/TempDir.h"

inline Options InProcessRun(const TempDir& dir, const std::string& name, double seconds) {
    Options o;
    o.headless = true;
    o.dataDir = dir.File(name);
    o.trace = dir.File(name + ".jsonl");
    o.seconds = seconds;
    o.seed = 11;
    return o;
}
