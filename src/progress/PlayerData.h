// The player's progress record: one per run, loaded and saved whole by SaveSystem.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A list of texts as the save file keeps it, with what a rewrite needs to give the same bytes.
struct TextList {
    std::vector<std::optional<std::string>> items;  // the list's entries; nullopt = empty entry
    std::int32_t capacity = 0;                      // length of the backing array, >= items.size()
    std::int32_t changeCount = 0;                   // the list's change counter, kept as read
    bool operator==(const TextList&) const = default;
};

class PlayerData {
public:
    std::int32_t version = 0;  // carried in the file, not otherwise used
    // Carried in the file, not otherwise used; nullopt = the list is absent.
    std::optional<TextList> firebaseEventNames = TextList{};
    std::optional<TextList> firebaseEventValues = TextList{};
    bool introComplete = false;  // a speed was changed once: no more first-play hints
    std::int32_t level = 1;      // the level to play, counted from 1

    std::int32_t Cash() const;
    void SetCash(std::int32_t value);
    std::int32_t Diamond() const;
    void SetDiamond(std::int32_t value);

    bool operator==(const PlayerData&) const = default;

private:
    std::int32_t cash = 0;
    std::int32_t diamond = 0;
};
