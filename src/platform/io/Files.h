// Whole-file reads and writes for small files (the save file). Every failure returns false or
// nullopt and, when `error` is not null, sets it to a message naming the file and the cause.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform {

class Files {
public:
    // True when anything (file, directory, ...) exists at `path`.
    static bool Exists(const std::string& path);

    // Reads only regular files: anything else (a directory, a FIFO, a device) is refused at once.
    static std::optional<std::vector<std::uint8_t>> ReadAll(const std::string& path,
                                                            std::string* error);

    // Replaces `path` with `bytes` so that a reader sees either the old or the new contents in
    // full: writes a temporary file beside it and swaps or renames it into place. With `sync` the
    // data reaches the device before the rename and the directory after it, so a crash or power cut
    // leaves the old or the new file too. On failure the temporary file is removed and the old
    // file is left as it was. Where `path` is a symbolic link, the file it points to is replaced
    // (beside it) and the link stays; a link to anything but a regular file (or to nothing) is
    // refused and what it points to left alone.
    static bool WriteAtomic(const std::string& path, std::span<const std::uint8_t> bytes, bool sync,
                            std::string* error);

    // Removes the temporary files that WriteAtomic left beside `path` when its process died
    // mid-write; those of a process that still runs are left alone.
    static void RemoveLeftoverTemporaries(const std::string& path);

    // Copies a regular file. Fails, and changes nothing, when `to` already exists.
    static bool CopyFile(const std::string& from, const std::string& to, std::string* error);
};

}  // namespace platform
