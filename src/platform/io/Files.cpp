#include "platform/io/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/io/Log.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace platform {
namespace {

// In the browser the files are kept in memory and copied to IndexedDB by the page (web/pre.js):
// that copy runs right after every change, since a tab can be closed at any moment.
bool Persisted() {
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.persistFiles) Module.persistFiles();
    });
#endif
    return true;
}

// A temporary file is the target's name, this mark, the writer's process id, '-' and a serial.
constexpr std::string_view kTemporaryMark = ".tmp-";

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

std::string ErrnoText() { return std::generic_category().message(errno); }

// Owns a POSIX file descriptor; Close() reports the result that matters for written data.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int Get() const { return fd_; }
    bool Close() { return fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

bool WriteFully(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

// Opens a regular file for reading; the descriptor is negative on failure. Without blocking:
// opening a FIFO for reading would wait for a writer that may never come.
Descriptor OpenRegular(const std::string& path, std::string* error) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (file.Get() < 0) {
        Fail(error, "cannot open " + path + ": " + ErrnoText());
    } else if (::fstat(file.Get(), &info) != 0) {
        Fail(error, "cannot inspect " + path + ": " + ErrnoText());
        file.Close();
    } else if (!S_ISREG(info.st_mode)) {
        Fail(error, path + " is not a regular file");
        file.Close();
    } else {
        ::fcntl(file.Get(), F_SETFL, ::fcntl(file.Get(), F_GETFL) & ~O_NONBLOCK);
    }
    return file;
}

// Hands the rest of the file to `consume` piece by piece; false when a read or `consume` fails.
template <class Consume>
bool ReadChunks(int fd, Consume consume) {
    std::uint8_t chunk[16384];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        if (!consume(std::span<const std::uint8_t>(chunk, static_cast<std::size_t>(got))))
            return false;
    }
}

// Makes a rename durable. The new contents are already in place when this runs, so a failure
// only weakens durability (a power cut may bring back the old, complete file): warn, go on.
void SyncDirectoryOf(const std::string& path) {
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    if (dir.empty()) dir = ".";
    Descriptor handle(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (handle.Get() < 0 || ::fsync(handle.Get()) != 0)
        Log::Warn("Wrote " + path + " but cannot sync its directory: " + ErrnoText());
}

// Swaps `temp` and an existing regular file at `path` in one step. A plain rename over an
// existing file makes ext4 start writing the new data back at once, which costs several times
// what the whole save costs otherwise; the exchange keeps the same all-or-nothing view without
// that. False, and nothing changed, where there is no regular file to swap with or the file
// system cannot exchange.
bool ExchangeWithRegular(const std::string& temp, const std::string& path) {
#ifdef RENAME_EXCHANGE
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    return ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) == 0;
#else
    // C libraries without the exchange (older Android ones) take the plain rename.
    (void)temp;
    (void)path;
    return false;
#endif
}

// Where a write to `path` belongs: the file a symbolic link at `path` names (in turn), so that
// replacing the file keeps the link and changes what it points to.
std::string FollowLinks(const std::string& path) {
    std::filesystem::path target(path);
    // As many links as the system follows; a longer chain is a loop and is left as it is.
    for (int links = 0; links < 40; ++links) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(target, ec)) break;
        const std::filesystem::path next = std::filesystem::read_symlink(target, ec);
        if (ec) break;
        target = next.is_absolute() ? next : target.parent_path() / next;
    }
    return target.string();
}

}  // namespace

bool Files::Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

std::optional<std::vector<std::uint8_t>> Files::ReadAll(const std::string& path,
                                                        std::string* error) {
    const Descriptor file = OpenRegular(path, error);
    if (file.Get() < 0) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    const bool read = ReadChunks(file.Get(), [&](std::span<const std::uint8_t> chunk) {
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
        return true;
    });
    if (read) return bytes;
    Fail(error, "cannot read " + path + ": " + ErrnoText());
    return std::nullopt;
}

bool Files::WriteAtomic(const std::string& name, std::span<const std::uint8_t> bytes, bool sync,
                        std::string* error) {
    const std::string path = FollowLinks(name);
    // A link may point anywhere: only a regular file it names is replaced (or a missing one
    // made), never a device, a pipe or a directory that happens to be its target.
    struct stat target {};
    if (path != name && ::lstat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode))
        return Fail(error, name + " links to " + path + ", which is not a regular file");
    // Unique per process and call, so two writers never share a temporary file.
    static std::atomic<unsigned> serial{0};
    const std::string temp = path + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" +
                             std::to_string(serial++);
    Descriptor file(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.Get() < 0) return Fail(error, "cannot create " + temp + ": " + ErrnoText());

    auto discard = [&](std::string message) {
        file.Close();
        ::unlink(temp.c_str());
        return Fail(error, std::move(message));
    };
    if (!WriteFully(file.Get(), bytes)) return discard("cannot write " + temp + ": " + ErrnoText());
    if (sync && ::fsync(file.Get()) != 0)
        return discard("cannot sync " + temp + ": " + ErrnoText());
    if (!file.Close()) return discard("cannot close " + temp + ": " + ErrnoText());
    const bool exchanged = ExchangeWithRegular(temp, path);
    if (!exchanged && ::rename(temp.c_str(), path.c_str()) != 0)
        return discard("cannot rename " + temp + " to " + path + ": " + ErrnoText());
    if (sync) SyncDirectoryOf(path);
    // After an exchange the temporary name holds the old contents.
    if (exchanged && ::unlink(temp.c_str()) != 0)
        Log::Warn("Wrote " + path + " but cannot remove the old copy " + temp + ": " + ErrnoText());
    return Persisted();
}

void Files::RemoveLeftoverTemporaries(const std::string& path) {
    const std::filesystem::path target(FollowLinks(path));
    const std::string prefix = target.filename().string() + std::string(kTemporaryMark);
    std::error_code ec;
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : ".";
    // A folder that cannot be read (or stops being readable) leaves its files as they are.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::filesystem::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        const long pid = std::strtol(name.c_str() + prefix.size(), nullptr, 10);
        // A writer that still runs may be about to rename its file into place.
        if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
        if (::unlink(entry.path().c_str()) == 0)
            Log::Info("Removed " + entry.path().string() + ", left by an interrupted write");
    }
}

bool Files::CopyFile(const std::string& from, const std::string& to, std::string* error) {
    const Descriptor source = OpenRegular(from, error);
    if (source.Get() < 0) return false;
    // O_EXCL: an existing file at `to` is never touched, so only a copy of ours is removed.
    Descriptor copy(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644));
    if (copy.Get() < 0) return Fail(error, "cannot create " + to + ": " + ErrnoText());
    const bool copied = ReadChunks(source.Get(), [&](std::span<const std::uint8_t> chunk) {
        return WriteFully(copy.Get(), chunk);
    });
    if (copied && copy.Close()) return Persisted();
    std::string message = "cannot copy " + from + " to " + to + ": " + ErrnoText();
    ::unlink(to.c_str());
    return Fail(error, std::move(message));
}

}  // namespace platform
