// One copy of the game per data directory: an advisory lock on a file in it ("speedgame.lock",
// which names the holder's process), held for the run and let go by the system when the process
// ends, however it ends. A second copy on the same directory would otherwise overwrite what the
// first saved with its own older record.
#pragma once
#include <optional>
#include <string>

namespace platform {

class DataDirLock {
public:
    // The lock on `dir`; nullopt when another process holds it, `holder` then naming it ("another
    // copy of the game (process N)"). Where no lock can be taken (a folder that cannot be
    // written), a warning says so and the lock holds nothing: the game may still be played.
    static std::optional<DataDirLock> Take(const std::string& dir, std::string& holder);
    ~DataDirLock();
    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;

    // The lock file's name in the data directory.
    static constexpr const char* kFileName = "speedgame.lock";

private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform
