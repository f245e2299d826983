// The player's settings: the sound, music and vibration switches and the window's size and
// fullscreen state. They live in a file of their own beside the save file (the save keeps its
// format), "settings.json" in the data directory, written whole through the same safe write.
// A missing file gives the defaults; an unreadable one gives them too, with a warning.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct Settings {
    bool sounds = true;
    bool music = true;
    bool vibration = true;
    // The window's last size in window points (none until a window was shown) and whether it
    // was fullscreen.
    std::optional<std::pair<int, int>> windowSize;
    bool fullscreen = false;

    bool operator==(const Settings&) const = default;

    // The run's settings, read from the file on first use; changed in place, then saved.
    static Settings& Current();
    // Writes the run's settings (the trace's "settings" event either way); false, with an
    // error in the log, when the file cannot be written.
    static bool Save();
    // Saves only when the run's settings differ from what the file was last known to hold.
    static void SaveIfChanged();
    // Hands the switches to those who act on them: the sounds and music are muted or not, the
    // vibration allowed or not. Loading applies them too.
    static void Apply();
    // The data directory followed by "/settings.json".
    static std::string Path();

    // The file's contents, and back. Parse takes what it understands: a member of the wrong
    // type keeps its default and is named in `error`; unreadable JSON gives nullopt.
    std::vector<std::uint8_t> ToBytes() const;
    static std::optional<Settings> Parse(std::span<const std::uint8_t> bytes, std::string& error);
};
