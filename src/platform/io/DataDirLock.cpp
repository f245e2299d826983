/*
 * Takes an exclusive flock on a file in the data directory, without waiting, and ties it to an
 * object's lifetime. Take has three outcomes: an object holding the lock, nullopt when the lock is
 * already held, or an object with descriptor -1 that locks nothing.
 */
#include "platform/io/DataDirLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/io/Log.h"

namespace platform {

std::optional<DataDirLock> DataDirLock::Take(const std::string& dir, std::string& holder) {
    const std::string path = dir + "/" + kFileName;
    // There is no O_TRUNC because the file may hold the id of the process that has the lock.
    // O_CLOEXEC keeps a program started from this process from inheriting the descriptor, and the
    // lock with it.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved at once, as the calls below may change errno.
        const int error = errno;
        if (fd >= 0 && error == EWOULDBLOCK) {
            // The holder wrote its process id: say which copy it is.
            char text[32] = {};
            const ssize_t got = ::pread(fd, text, sizeof text - 1, 0);
            ::close(fd);
            std::string_view pid(text, got > 0 ? std::size_t(got) : 0);
            while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.remove_suffix(1);
            holder = "another copy of the game" +
                     (pid.empty() ? std::string() : " (process " + std::string(pid) + ")");
            return std::nullopt;
        }
        if (fd >= 0) ::close(fd);
        Log::Warn("Cannot lock the data directory with " + path + " (" +
                  std::generic_category().message(error) +
                  "): nothing keeps a second copy of the game from using it");
        return DataDirLock(-1);
    }
    // The lock holds all the same if this fails: only the holder's name is missing.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied only once the lock is held, so that a shorter id leaves no digits of a longer one
    // behind.
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != ssize_t(pid.size()))
        Log::Warn("Cannot name this process in " + path + ": " +
                  std::generic_category().message(errno));
    return DataDirLock(fd);
}

// The source is left with -1, so its destructor does not close the descriptor and drop the lock.
DataDirLock::DataDirLock(DataDirLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);  // closing lets the lock go
}

}  // namespace platform
