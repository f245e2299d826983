/*
 * Turns the words of a command line into one Options value, or throws OptionsError with a message
 * to show. Parse walks the words once from left to right; small lambdas fetch the value behind an
 * option and the helpers below turn numbers into values, refusing text they can't use in full. An
 * option given twice keeps its last value. Limits that involve both --dt and --seconds are checked
 * after the walk, so the two may come in either order. Usage only builds the help text and shares
 * no code with Parse, so an option added to one has to be added to the other by hand.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>
#include <sstream>

namespace {
// Accepts plain digits, with a leading '-' for signed types. A leading space or '+', an empty text
// and a number too large for T are all refused, and so is "-1" for the unsigned seed.
template <class T>
T ParseWhole(const std::string& option, const std::string& text) {
    T value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: from_chars stops without an error at the first character it can't
    // use, so "12x" gives 12 with `end` on the 'x'.
    if (error != std::errc() || end != text.data() + text.size())
        throw OptionsError(option + " expects a whole number, got '" + text + "'");
    return value;
}

// Works for decimals such as "0.5" and "1e-3". The result is above zero and finite, so callers may
// divide by it.
double ParsePositive(const std::string& option, const std::string& text) {
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        // std::stod throws for text without a number and for one out of range. `value` is then
        // still 0, so an empty text, whose size does equal `used`, is refused by the test for a
        // positive value.
        used = 0;
    }
    // std::stod also reads "inf" and "nan". The finite test is what stops NaN, since comparing NaN
    // with 0 is false.
    if (used != text.size() || !std::isfinite(value) || value <= 0)
        throw OptionsError(option + " expects a positive number of seconds, got '" + text + "'");
    return value;
}

// Stream formatting drops trailing zeros: 1e-4 reads "0.0001", where std::to_string would give
// "0.000100".
std::string FormatSeconds(double seconds) {
    std::ostringstream text;
    text << seconds;
    return text.str();
}
}  // namespace

// The defaults and limits in this text (1/60, 60, 0.0001 to 0.1, 720x1280) are typed in, not taken
// from the constants in Options, so a change there needs one here.
std::string Options::Usage(const std::string& dataDir) {
    return "usage: speedgame [options]\n"
           "  --size WxH          the window's size in points (without it: the size it had last,\n"
           "                      or the largest 9:16 that fits the screen, at most 720x1280)\n"
           "  --fullscreen        play full screen (F11 or Alt+Enter switches at any time)\n"
           "  --data-dir DIR      where the progress, the settings and the screenshots are kept\n"
           "                      (here: " +
           dataDir +
           ")\n"
           "  --level N           play level N in this run (never lowers the saved level)\n"
           "  --help, --version\n"
           "In the game: tap to start, drag to aim, hold SLOW or FAST; Esc pauses (the sound,\n"
           "music and vibration switches are there); C saves a screenshot into the data\n"
           "directory; R and E go to the next level or start this one again.\n"
           "\n"
           "For developers and tests (docs/headless.md):\n"
           "  --headless          no window and no audio device\n"
           "  --content DIR       the content directory (DIR1:DIR2 searches both in turn)\n"
           "  --script FILE       input script ('-': standard input)\n"
           "  --dt S              fixed frame time in seconds, 0.0001 to 0.1 (1/60 when headless)\n"
           "  --seconds S         stop after S seconds of game time (60 when headless)\n"
           "  --trace FILE        write the JSON-lines trace ('-': standard output)\n"
           "  --audio-out FILE    write what the mixer plays to FILE as a WAV file\n"
           "  --seed N            seed of every random draw\n"
           "  --size WxH          also the offscreen size of a headless run (720x1280)\n"
           "  --recording         recording mode for this run\n"
           "  --gles              ask for an OpenGL ES 3.0 context\n"
           "  --quality Q         high, low or auto: auto steps down from high when frames\n"
           "                      are slow (auto with a window, high headless)\n"
           "  --slow-frames S     count every frame S seconds slower (to try --quality auto)\n"
           "  --check-content     validate every content file and exit\n"
           "  --draw-icon FILE    write the game's icon, --size wide, as a PNG file and exit\n"
           "  --solve N           play level N many times: its windows to win and lose, its\n"
           "                      fairness, and a winning and a losing script\n"
           "  --solve-out DIR     where --solve writes its scripts (the working directory)\n"
           "  --solve-step S      seconds between the press times --solve tries (0.1)\n";
}

// `args` must not hold the program's name: it would be refused as an unknown option. --help and
// --version only set a flag and the walk goes on, so a bad option beside them still throws.
Options Options::Parse(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Refers to the option's own word, so messages still name the option after value() has
        // moved `i` on.
        const std::string& a = args[i];
        // Moves the loop's index onto the value, and the loop's own ++i then steps past it. The
        // next word is taken whatever it looks like: "--script --headless" names a script called
        // "--headless".
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw OptionsError(a + " needs a value");
            return args[++i];
        };
        // An empty path would quietly fall back to a default (the player's own save file).
        auto path = [&]() -> const std::string& {
            const std::string& v = value();
            if (v.empty()) throw OptionsError(a + " needs a path, got an empty one");
            return v;
        };
        if (a == "--headless")
            o.headless = true;
        else if (a == "--data-dir")
            o.dataDir = path();
        else if (a == "--content")
            o.contentDir = path();
        else if (a == "--level") {
            o.level = ParseWhole<int>(a, value());
            if (*o.level < 1) throw OptionsError("--level must be 1 or more");
        } else if (a == "--script")
            o.script = path();
        else if (a == "--dt")
            o.dt = ParsePositive(a, value());
        else if (a == "--seconds")
            o.seconds = ParsePositive(a, value());
        else if (a == "--trace")
            o.trace = path();
        else if (a == "--audio-out")
            o.audioOut = path();
        else if (a == "--seed")
            o.seed = ParseWhole<unsigned long long>(a, value());
        else if (a == "--size") {
            // The split is at the first 'x': "720x1280" gives 720 and 1280. In "720x1280x2" the
            // second part is "1280x2", which ParseWhole refuses, as it does the empty part of
            // "x1280".
            const std::string& size = value();
            auto x = size.find('x');
            if (x == std::string::npos)
                throw OptionsError("--size expects WxH, got '" + size + "'");
            o.width = ParseWhole<int>(a, size.substr(0, x));
            o.height = ParseWhole<int>(a, size.substr(x + 1));
            if (o.width < 16 || o.height < 16 || o.width > 8192 || o.height > 8192)
                throw OptionsError("--size must be between 16x16 and 8192x8192");
            // Width and height have defaults, so their values alone can't tell whether the option
            // was given.
            o.sized = true;
        } else if (a == "--fullscreen")
            o.fullscreen = true;
        else if (a == "--recording")
            o.recording = true;
        else if (a == "--gles")
            o.gles = true;
        else if (a == "--quality") {
            const std::string& q = value();
            o.quality = platform::ParseQualityMode(q);
            if (!o.quality)
                throw OptionsError("--quality expects high, low or auto, got '" + q + "'");
        } else if (a == "--slow-frames")
            o.slowFrames = ParsePositive(a, value());
        else if (a == "--check-content")
            o.checkContent = true;
        else if (a == "--draw-icon")
            o.drawIcon = path();
        else if (a == "--solve") {
            o.solve = ParseWhole<int>(a, value());
            if (*o.solve < 1) throw OptionsError("--solve must be 1 or more");
        } else if (a == "--solve-out")
            o.solveOut = path();
        else if (a == "--solve-step")
            o.solveStep = ParsePositive(a, value());
        else if (a == "--help" || a == "-h")
            o.help = true;
        else if (a == "--version")
            o.version = true;
        else
            throw OptionsError("unknown option '" + a + "'");
    }
    // The step is checked before it divides the seconds, so the divisor is at least
    // kShortestFrame. The default length of 60 s gives 3,600 frames at 1/60 s and 600,000 at
    // 0.0001 s; the limit of a thousand million frames is passed only by a very long --seconds.
    const double step = o.dt.value_or(1.0 / 60.0);
    if (step < kShortestFrame || step > kLongestFrame)
        throw OptionsError("--dt must be from " + FormatSeconds(kShortestFrame) + " to " +
                           FormatSeconds(kLongestFrame) + " s, got " + FormatSeconds(step));
    // Every run that ends by itself (a headless run, the bot's plays, a window given --seconds)
    // ends within the frame limit, on its default length too.
    if (o.seconds.value_or(kDefaultSeconds) / step > static_cast<double>(kMostFrames))
        throw OptionsError("--seconds over --dt gives more than " + std::to_string(kMostFrames) +
                           " frames");
    return o;
}
