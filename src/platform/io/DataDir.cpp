/*
 * Keeps the directory in RunContext and fills it in on demand: Path() with nothing stored goes
 * through Set(), which also creates the directory.
 */
#include "platform/io/DataDir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/core/RunContext.h"
#include "platform/io/Log.h"

namespace platform {
namespace {
struct Directory {
    std::string path;
};
std::string& Current() { return RunContext::Get<Directory>().path; }
}  // namespace

std::string DataDir::UserDefault() {
    // A variable that is set but empty counts as unset, so the result never becomes "/speedgame".
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/speedgame";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/speedgame";
    return "speedgame-data";
}

const std::string& DataDir::Path() {
    if (Current().empty()) Set(UserDefault());
    return Current();
}

bool DataDir::Set(const std::string& path) {
    // "/data//" becomes "/data", while a lone "/" stays.
    std::string clean = path;
    while (clean.size() > 1 && clean.back() == '/') clean.pop_back();
    // Stored before creation is tried, so Path() returns this directory even after a false result.
    Current() = clean;
    std::error_code ec;
    std::filesystem::create_directories(clean, ec);
    if (ec) {
        Log::Error("Cannot create the data directory " + clean + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace platform
