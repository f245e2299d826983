/*
 * Plays a text script of timed commands into Input and Pause. Parse reads the whole stream up
 * front, checks each line and leaves the commands sorted by time; Apply then walks that list once,
 * with next_ marking the first command not yet run. Presses that must end by themselves queue an
 * entry in releases_, which a later Apply carries out. Element names are looked up only when their
 * command runs, so an unknown name is logged then, while a malformed line throws from Parse.
 */
#include "platform/input/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/core/Screen.h"
#include "platform/io/Log.h"
#include "platform/loop/Pause.h"

namespace platform {
namespace {
// Slack for frame times summed from small steps: ten steps of 0.1 add up to 0.9999999999999999,
// which must still reach a command at 1.0.
constexpr double kTimeEpsilon = 1e-9;
constexpr int kLastFinger = 9;

// std::stod stops quietly at the first character it cannot use, so the characters used are
// compared with the word's length: '1.5x' uses 3 of 4 and is refused. A failed conversion sets the
// count to 0, which matches no word, as none is empty. Infinity and NaN do convert, hence the
// finite check.
double ParseNumber(const std::string& word, const std::string& source, int line, const char* what) {
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != word.size() || !std::isfinite(value))
        throw InputScriptError(source, line,
                               std::string("expected ") + what + ", got '" + word + "'");
    return value;
}
}  // namespace

InputScriptError InputScript::TooLong(const std::string& sourceName) {
    return InputScriptError(sourceName, "is longer than the " + std::to_string(kMaxBytes >> 20) +
                                            " MiB a script may hold");
}

InputScript InputScript::Parse(std::istream& in, const std::string& sourceName) {
    std::string whole;
    char chunk[1 << 16];
    // The last, short chunk makes read() fail yet still delivers bytes, so gcount() decides
    // whether there is more to append.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        whole.append(chunk, static_cast<std::size_t>(in.gcount()));
        if (whole.size() > kMaxBytes) throw TooLong(sourceName);
    }
    std::istringstream lines(std::move(whole));
    InputScript script;
    script.source_ = sourceName;
    std::string text;
    int line = 0;
    while (std::getline(lines, text)) {
        ++line;
        if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
        std::istringstream words(text);
        std::vector<std::string> w;
        for (std::string word; words >> word;) w.push_back(word);
        if (w.empty()) continue;
        auto fail = [&](const std::string& message) {
            throw InputScriptError(sourceName, line, message);
        };
        if (w.size() < 2) fail("expected a time and a command");
        Command c;
        c.line = line;
        c.time = ParseNumber(w[0], sourceName, line, "a time in seconds");
        if (c.time < 0) fail("the time must not be negative");
        const std::string& verb = w[1];
        auto finger = [&](const std::string& word) {
            double n = ParseNumber(word, sourceName, line, "a finger number");
            // Checked while still a double, since converting a value outside int's range is
            // undefined.
            if (n < 0 || n > kLastFinger || n != std::floor(n))
                fail("a finger number is a whole number from 0 to " + std::to_string(kLastFinger));
            c.finger = int(n);
        };
        // A finger number may come first: 'down 1 360 640', 'down 1 @Element', 'tap 1', 'up 1'.
        auto position = [&](std::size_t at) {
            const std::size_t args = w.size() - at;
            // Tells a finger number from a coordinate by the words left: one word is a finger
            // unless it starts with '@', three are finger, x and y, and two start with a finger
            // only when the second is an element. So 'down 360 640' is a position, and 'down 1
            // @Element' is finger 1.
            if (args == 1 ? w[at][0] != '@' : args == 3 || (args == 2 && w[at + 1][0] == '@')) {
                finger(w[at]);
                ++at;
            }
            // Leaving both position and element empty is valid here: Where picks a default when
            // the command runs.
            if (w.size() == at) return;
            if (w.size() == at + 1 && w[at].size() > 1 && w[at][0] == '@') {
                c.element = w[at].substr(1);
                return;
            }
            if (w.size() != at + 2) fail("expected a position 'x y' or '@Element'");
            c.position = Vec2{float(ParseNumber(w[at], sourceName, line, "x in pixels")),
                              float(ParseNumber(w[at + 1], sourceName, line, "y in pixels"))};
        };
        auto key = [&](const std::string& name) {
            auto k = Input::KeyFromName(name);
            if (!k)
                fail("unknown key '" + name +
                     "' (R, E, C, Left, Right, Up, Down, W, A, S, D, Escape)");
            c.key = *k;
        };
        if (verb == "tap") {
            c.kind = Command::Kind::Tap;
            position(2);
        } else if (verb == "down") {
            c.kind = Command::Kind::Down;
            position(2);
        } else if (verb == "move") {
            c.kind = Command::Kind::Move;
            position(2);
            if (!c.position && c.element.empty()) fail("move needs a position");
        } else if (verb == "up") {
            c.kind = Command::Kind::Up;
            if (w.size() > 3) fail("expected 'up' or 'up FINGER'");
            if (w.size() == 3) finger(w[2]);
        } else if (verb == "key") {
            c.kind = Command::Kind::Key;
            if (w.size() != 3) fail("expected 'key NAME'");
            key(w[2]);
        } else if (verb == "hold") {
            c.kind = Command::Kind::Hold;
            if (w.size() != 4) fail("expected 'hold NAME SECONDS'");
            key(w[2]);
            c.duration = ParseNumber(w[3], sourceName, line, "a duration in seconds");
            if (c.duration < 0) fail("the duration must not be negative");
        } else if (verb == "hide" || verb == "show") {
            c.kind = verb == "hide" ? Command::Kind::Hide : Command::Kind::Show;
            if (w.size() != 2) fail("expected '" + verb + "' alone");
        } else {
            fail("unknown command '" + verb + "' (tap, down, move, up, key, hold, hide, show)");
        }
        script.commands_.push_back(std::move(c));
    }
    // Lines may be written out of time order. The stable sort keeps commands that share a time in
    // script order, so a 'down' written before an 'up' still runs first.
    std::stable_sort(script.commands_.begin(), script.commands_.end(),
                     [](const Command& a, const Command& b) { return a.time < b.time; });
    return script;
}

std::optional<Vec2> InputScript::Where(const Command& c, const ElementLocator& locate) const {
    if (c.position) return c.position;
    if (c.element.empty()) {
        if (c.kind == Command::Kind::Tap)
            return Vec2{Screen::Width() * 0.5f, Screen::Height() * 0.5f};
        // A finger that is not on the screen has no pointer, so the primary pointer's position
        // stands in.
        const Pointer* pointer = Input::FindPointer(c.finger);
        return pointer ? pointer->position : Input::PointerPosition();
    }
    auto found = locate ? locate(c.element) : std::nullopt;
    if (!found)
        Log::Error(source_ + ":" + std::to_string(c.line) +
                   ": no active interface element named '" + c.element + "'");
    return found;
}

void InputScript::Apply(double t, const ElementLocator& locate) {
    // Releases first: a tap's release belongs to the frame after its press.
    std::vector<Release> later;
    // The entries here come from earlier calls, as new ones are added only below. So even a 'hold'
    // of 0 seconds lasts until the next call.
    for (const Release& r : releases_) {
        bool due = r.nextFrame || t + kTimeEpsilon >= r.time;
        if (!due) {
            later.push_back(r);
            continue;
        }
        if (r.key)
            Input::ReleaseKey(*r.key);
        else
            Input::ReleasePointer(r.finger);
    }
    releases_ = std::move(later);
    // A long frame may run several commands at once; next_ only moves forward, so none runs twice.
    for (; next_ < commands_.size() && t + kTimeEpsilon >= commands_[next_].time; ++next_) {
        const Command& c = commands_[next_];
        switch (c.kind) {
            case Command::Kind::Tap:
                if (auto at = Where(c, locate)) {
                    Input::PressPointer(c.finger, *at);
                    releases_.push_back({0, true, std::nullopt, c.finger});
                }
                break;
            case Command::Kind::Down:
                if (auto at = Where(c, locate)) Input::PressPointer(c.finger, *at);
                break;
            case Command::Kind::Move:
                if (auto at = Where(c, locate)) Input::MovePointer(c.finger, *at);
                break;
            case Command::Kind::Up:
                Input::ReleasePointer(c.finger);
                break;
            case Command::Kind::Key:
                Input::PressKey(c.key);
                releases_.push_back({0, true, c.key});
                break;
            case Command::Kind::Hold:
                Input::PressKey(c.key);
                // Counted from the command's own time, not the frame's: 'hold Right 0.5' at 7.5 is
                // due for release at 8.0 even if the press came on a frame at 7.51.
                releases_.push_back({c.time + c.duration, false, c.key});
                break;
            case Command::Kind::Hide:
            case Command::Kind::Show:
                Pause::Set(PauseReason::Hidden, c.kind == Command::Kind::Hide);
                break;
        }
    }
}

}  // namespace platform
