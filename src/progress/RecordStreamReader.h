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

#include "progress/PlayerData.h"

// Far above anything the game writes. They bound what a damaged file can make the reader build:
// a five-byte null run stands for up to 2^31 - 1 entries, a reference repeats a whole text.
inline constexpr std::int32_t kMaxSaveListEntries = 1 << 16;  // per list
inline constexpr std::size_t kMaxSaveTextBytes = 16 << 20;    // over the entries of both lists

// On failure returns nullopt and, when `error` is not null, sets it to what was wrong and at
// which byte offset ("at byte 661: ...").
std::optional<PlayerData> ReadPlayerData(std::span<const std::uint8_t> bytes, std::string* error);
