// Reads the save file's record stream back into a PlayerData record. Accepts exactly the shape
// the game writes: header, library, the PlayerData object with its fixed layout, two lists
// (or nulls), their element arrays, the end record; anything else fails. Safe on any input:
// it reads nothing past the end, allocates only what the bytes read so far describe, and
// reading stops at the end record (bytes after it are ignored).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "progress/PlayerData.h"

// Far above anything the game writes. They bound what a damaged file can make the reader build:
// a five-byte null run stands for up to 2^31 - 1 entries, a reference repeats a whole text.
inline constexpr std::int32_t kMaxSaveListEntries = 1 << 16;  // per list
inline constexpr std::size_t kMaxSaveTextBytes = 16 << 20;    // over the entries of both lists

namespace recordstream {

// The entries of one element array as the reader keeps them: texts, by their index among the
// texts read, and runs of empty entries. Adjacent nulls join one run however the file spells
// them (single nulls or counted runs), so what an array costs grows with its texts only.
class ArrayElements {
public:
    struct Run {
        std::size_t text;    // the text, when nulls is 0
        std::int32_t nulls;  // else this many empty entries
    };

    void AddText(std::size_t text) { runs_.push_back({text, 0}); }
    // count >= 1; the caller keeps the total within the array's length.
    void AddNulls(std::int32_t count);

    const std::vector<Run>& Runs() const { return runs_; }

private:
    std::vector<Run> runs_;
};

}  // namespace recordstream

// On failure returns nullopt and, when `error` is not null, sets it to what was wrong and at
// which byte offset ("at byte 661: ...").
std::optional<PlayerData> ReadPlayerData(std::span<const std::uint8_t> bytes, std::string* error);
