// A world with its frame loop, for tests that step frames by hand, in a run context of its own:
// what the engine and game keep class-wide starts afresh for each test.
#pragma once
#include <string>
#include <vector>

#include "platform/EngineTypes.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/core/RunContext.h"
#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/loop/FrameLoop.h"

struct TestWorld {
    platform::RunContext context;
    platform::World world;
    platform::FrameLoop loop{world};

    // Engine types are known by their content names, as in every run (log lines use them).
    TestWorld() {
        platform::RegisterEngineTypes(platform::ComponentRegistry::Global());
        world.MakeActive();
    }

    void Step(int frames = 1, float dt = 1.0f / 60) {
        for (int i = 0; i < frames; ++i) loop.RunFrame(dt);
    }
    platform::SceneObject& Create(const std::string& name,
                                  platform::SceneObject* parent = nullptr) {
        return world.CreateObject(name, parent);
    }
};

// Collects the log lines written while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    platform::ScopedLogSink sink{
        [this](platform::LogLevel, const std::string& m) { lines.push_back(m); }};

    bool Contains(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};
