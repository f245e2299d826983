// A scripted input source for runs without a window: one timed command a line, e.g.
//   0.5 tap            3.0 down 360 640      3.5 up      4.0 down @SlowDownButton
//   7.0 key R          7.5 hold Right 0.5    # comments and blank lines are skipped
//   5.0 down 1 @SlowDownButton   5.5 up 1   # a finger number first: another finger (0 if none)
//   8.0 hide           9.0 show              # the page or window goes out of sight and back
// A command takes effect on the first frame whose time is at or after its own.
#pragma once
#include <functional>
#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/math/Vec2.h"

namespace platform {

class InputScriptError : public std::runtime_error {
public:
    InputScriptError(const std::string& source, int line, const std::string& message)
        : std::runtime_error(source + ":" + std::to_string(line) + ": " + message) {}
    // A fault of the script as a whole.
    InputScriptError(const std::string& source, const std::string& message)
        : std::runtime_error(source + ": " + message) {}
};

class InputScript {
public:
    // Finds the screen centre of a named interface element.
    using ElementLocator = std::function<std::optional<Vec2>(const std::string& name)>;

    // Far longer than any script a person or the level bot writes (those are a few hundred
    // bytes), and short enough that what a script holds in memory stays small.
    static constexpr std::size_t kMaxBytes = 4u << 20;
    // The refusal of a script longer than kMaxBytes.
    static InputScriptError TooLong(const std::string& sourceName);

    // Throws InputScriptError naming the line; reads little more than kMaxBytes, so that an
    // endless source such as a device is refused too.
    static InputScript Parse(std::istream& in, const std::string& sourceName);

    // Feeds Input with everything due at time t. Call once a frame after Input::BeginFrame.
    void Apply(double t, const ElementLocator& locate);

private:
    struct Command {
        enum class Kind { Tap, Down, Move, Up, Key, Hold, Hide, Show } kind;
        double time = 0;
        int line = 0;
        std::optional<Vec2> position;
        std::string element;
        Key key = Key::R;
        double duration = 0;
        int finger = 0;
    };
    struct Release {
        double time;             // release at the first frame at or after it...
        bool nextFrame;          // ...or simply on the next frame
        std::optional<Key> key;  // none: the pointer...
        int finger = 0;          // ...of this finger
    };

    std::optional<Vec2> Where(const Command& c, const ElementLocator& locate) const;

    std::string source_;
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    std::vector<Release> releases_;
};

}  // namespace platform
