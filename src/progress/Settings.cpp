/*
 * Keeps the run's settings in memory, backed by a small JSON file. The first call to Current()
 * loads the file through Parse() and applies the switches to audio and haptics; later calls return
 * the same object. Callers change it in place, then call Apply() for the effect and Save() or
 * SaveIfChanged() for the file, since neither step triggers the other. A second copy, of what the
 * file is believed to hold, tells whether a save is needed.
 */
#include "progress/Settings.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/audio/AudioSource.h"
#include "platform/core/RunContext.h"
#include "platform/io/DataDir.h"
#include "platform/io/Files.h"
#include "platform/io/Haptics.h"
#include "platform/io/Log.h"
#include "platform/io/Trace.h"

namespace {
// A settings file is a hundred bytes: anything far larger is not one.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
// The window sizes a run accepts (--size).
constexpr int kSmallestSide = 16, kLargestSide = 8192;

struct Held {
    std::optional<Settings> current;
    // Set on load and after a successful write, so a failed save still counts as a change and
    // SaveIfChanged() tries again.
    Settings written;  // what the file holds, as far as this run knows
};
Held& TheSettings() { return platform::RunContext::Get<Held>(); }

Settings Load() {
    const std::string path = Settings::Path();
    if (!platform::Files::Exists(path)) return {};
    std::string error;
    std::optional<Settings> read;
    std::error_code ec;
    // When the size cannot be found, ec is set and the read goes ahead, so that ReadAll reports
    // the reason.
    if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxFileBytes)
        error = "it is " + std::to_string(size) + " bytes long";
    else if (auto bytes = platform::Files::ReadAll(path, &error))
        read = Settings::Parse(*bytes, error);
    // An error together with a value means a partial read: the members named in it keep their
    // defaults.
    if (!error.empty())
        platform::Log::Warn("Settings file " + path + " cannot be read" + (read ? " in full" : "") +
                            " (" + error + "); " +
                            (read ? "the rest is used" : "using the defaults"));
    return read.value_or(Settings{});
}
}  // namespace

Settings& Settings::Current() {
    Held& held = TheSettings();
    if (!held.current) {
        // Must be set before Apply(), which dereferences it.
        held.current = Load();
        held.written = *held.current;
        Apply();
    }
    return *held.current;
}

std::string Settings::Path() { return platform::DataDir::Path() + "/settings.json"; }

bool Settings::Save() {
    const Settings& settings = Current();
    const std::string path = Path();
    std::string error;
    const bool ok = platform::Files::WriteAtomic(path, settings.ToBytes(), true, &error);
    if (ok)
        TheSettings().written = settings;
    else
        platform::Log::Error("Cannot write the settings file " + path + ": " + error);
    platform::Trace::Emit("settings", {{"path", path},
                                       {"sounds", settings.sounds},
                                       {"music", settings.music},
                                       {"vibration", settings.vibration},
                                       {"ok", ok}});
    return ok;
}

void Settings::SaveIfChanged() {
    // Current() fills both copies on first use. After a partly read file both hold the parsed
    // result, so the file stays untouched until a setting changes.
    if (Current() != TheSettings().written) Save();
}

void Settings::Apply() {
    const Settings& settings = *TheSettings().current;
    platform::AudioSource::SetMuted(platform::AudioGroup::Sounds, !settings.sounds);
    platform::AudioSource::SetMuted(platform::AudioGroup::Music, !settings.music);
    platform::Haptics::SetEnabled(settings.vibration);
}

std::vector<std::uint8_t> Settings::ToBytes() const {
    nlohmann::ordered_json file = {{"sounds", sounds}, {"music", music}, {"vibration", vibration}};
    nlohmann::ordered_json window = {{"fullscreen", fullscreen}};
    if (windowSize) {
        window["width"] = windowSize->first;
        window["height"] = windowSize->second;
    }
    file["window"] = window;
    const std::string text = file.dump(2) + "\n";
    return {text.begin(), text.end()};
}

std::optional<Settings> Settings::Parse(std::span<const std::uint8_t> bytes, std::string& error) {
    // The last argument turns exceptions off: malformed text gives a discarded value instead.
    const nlohmann::json file = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (file.is_discarded() || !file.is_object()) {
        error = file.is_discarded() ? "it is not JSON" : "it is not a JSON object";
        return std::nullopt;
    }
    Settings settings;
    std::vector<std::string> wrong;
    auto flag = [&](const nlohmann::json& from, const char* name, bool& to, std::string path) {
        // A missing member keeps its default without an error. The test must come first, as
        // operator[] on a const object requires the key to exist.
        if (!from.contains(name)) return;
        if (from[name].is_boolean())
            to = from[name].get<bool>();
        else
            wrong.push_back(path + name);
    };
    flag(file, "sounds", settings.sounds, "");
    flag(file, "music", settings.music, "");
    flag(file, "vibration", settings.vibration, "");
    if (file.contains("window")) {
        const nlohmann::json& window = file["window"];
        if (!window.is_object()) {
            wrong.push_back("window");
        } else {
            flag(window, "fullscreen", settings.fullscreen, "window.");
            auto side = [&](const char* name) -> std::optional<int> {
                if (!window.contains(name)) return std::nullopt;
                const nlohmann::json& v = window[name];
                // A float such as 1280.0 is refused too.
                if (v.is_number_integer() && v.get<long long>() >= kSmallestSide &&
                    v.get<long long>() <= kLargestSide)
                    return v.get<int>();
                wrong.push_back(std::string("window.") + name);
                return std::nullopt;
            };
            const auto width = side("width"), height = side("height");
            // A size needs both sides; one alone leaves windowSize empty.
            if (width && height) settings.windowSize = std::pair(*width, *height);
        }
    }
    // For {"sounds": 1, "window": {"width": 8}} the error becomes "sounds has a wrong value,
    // window.width has a wrong value". It is appended to, so callers pass an empty string.
    for (const std::string& name : wrong)
        error += (error.empty() ? "" : ", ") + name + " has a wrong value";
    return settings;
}
