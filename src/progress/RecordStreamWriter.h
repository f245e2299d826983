// Writes a PlayerData record as the save file's record stream, record for record and with the
// object ids in the order the game's original serializer gave them, so that a file it wrote
// loads and writes back to the same bytes (a new record gives a 701-byte file).
#pragma once
#include <cstdint>
#include <vector>

#include "progress/PlayerData.h"

// Lists of capacity 0 share one empty array, as new lists do. A text equal to one written
// before is written as a reference to it. A capacity below the number of items is written as
// the number of items.
std::vector<std::uint8_t> WritePlayerData(const PlayerData& data);
