// Loads and validates every content file; prints what is wrong.
#pragma once
#include <ostream>
#include <string>

// Returns 0 when all content is good, 3 otherwise.
int CheckContent(const std::string& contentDir, std::ostream& out);
