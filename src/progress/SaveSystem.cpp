#include "progress/SaveSystem.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/RunContext.h"
#include "platform/io/DataDir.h"
#include "platform/io/Files.h"
#include "platform/io/Log.h"
#include "platform/io/Trace.h"
#include "progress/RecordStreamReader.h"
#include "progress/RecordStreamWriter.h"

using platform::Files;
using platform::Log;

namespace {

// A save file is under a kilobyte; a far larger one is damaged and not worth loading whole.
// The limit leaves room for lists a thousand times longer, and keeps what a damaged file can
// make the reader build to a few tens of megabytes.
constexpr std::uintmax_t kMaxFileBytes = 1 << 20;

std::optional<PlayerData> ReadSaveFile(const std::string& path, std::string& reason) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > kMaxFileBytes) {
        reason = "it is " + std::to_string(size) + " bytes long";
        return std::nullopt;
    }
    const auto bytes = Files::ReadAll(path, &reason);
    if (!bytes) return std::nullopt;
    std::optional<PlayerData> data = ReadPlayerData(*bytes, &reason);
    if (!data) return std::nullopt;
    // Levels count from 1 and cash never goes below 0: any other value is damage.
    if (data->level >= 1 && data->Cash() >= 0) return data;
    reason = data->level < 1 ? "it holds level " + std::to_string(data->level)
                             : "it holds cash " + std::to_string(data->Cash());
    return std::nullopt;
}

// Earlier copies are never overwritten: each unreadable file may be the player's only progress.
std::string FreeCopyPath(const std::string& path) {
    std::string copy = path + ".unreadable";
    for (int n = 2; Files::Exists(copy); ++n) copy = path + ".unreadable." + std::to_string(n);
    return copy;
}

// A save file that could not be read nor copied aside: no save may replace it (it may be the
// player's only progress) until a later try keeps a copy.
struct UnkeptRecord {
    std::string path;  // empty while there is none
};

// Copies the unreadable file at `path` to a free name; the copy's path, or nullopt and `error`.
std::optional<std::string> KeepCopy(const std::string& path, std::string& error) {
    const std::string copy = FreeCopyPath(path);
    if (Files::CopyFile(path, copy, &error)) return copy;
    return std::nullopt;
}

void KeepUnreadableFile(const std::string& path, const std::string& reason) {
    std::string copyError;
    const auto copy = KeepCopy(path, copyError);
    std::string message =
        "Save file " + path + " cannot be read (" + reason + "); starting from a new record; ";
    std::error_code ec;
    if (copy) {
        message += "the file is kept as " + *copy;
    } else if (std::filesystem::is_regular_file(path, ec)) {
        message += "no copy could be kept (" + copyError + "), so no save will replace it";
        platform::RunContext::Get<UnkeptRecord>().path = path;
    } else {
        message += "no copy could be kept: " + copyError;
    }
    Log::Warn(message);
}

// False while an unreadable file at `path` still has no copy; tries again to make one.
bool MayReplace(const std::string& path, std::string& error) {
    UnkeptRecord& unkept = platform::RunContext::Get<UnkeptRecord>();
    if (unkept.path != path) return true;
    const auto copy = KeepCopy(path, error);
    if (!copy) {
        error = "it holds a record that cannot be read and no copy of it could be kept (" + error +
                "); it is left as it was";
        return false;
    }
    Log::Info("Save file " + path + " is kept as " + *copy + " before it is replaced");
    unkept.path.clear();
    return true;
}

}  // namespace

std::string SaveSystem::SavePath() { return platform::DataDir::Path() + "/player.kvel"; }

PlayerData SaveSystem::LoadPlayer() {
    const std::string path = SavePath();
    Files::RemoveLeftoverTemporaries(path);
    if (!Files::Exists(path)) {
        Log::Info("Save file not found in " + path);
        return PlayerData{};
    }
    std::string reason;
    try {
        if (auto data = ReadSaveFile(path, reason)) return *data;
    } catch (const std::exception& failure) {  // out of memory: still start the game
        reason = failure.what();
    }
    KeepUnreadableFile(path, reason);
    return PlayerData{};
}

bool SaveSystem::SavePlayer(const PlayerData& data) {
    const std::string path = SavePath();
    std::string error;
    const bool ok =
        MayReplace(path, error) && Files::WriteAtomic(path, WritePlayerData(data), true, &error);
    if (!ok) Log::Error("Cannot write the save file " + path + ": " + error);
    platform::Trace::Emit(
        "save", {{"path", path}, {"level", data.level}, {"ok", ok}, {"cash", data.Cash()}});
    return ok;
}

void SaveSystem::ClearData() { SavePlayer(PlayerData{}); }
