#include "platform/input/Input.h"

#include <array>
#include <string>

#include "platform/core/RunContext.h"

namespace platform {
namespace {
constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
struct State {
    std::array<bool, kKeys> held{};
    std::array<bool, kKeys> down{};
    std::array<bool, kKeys> up{};
    bool pointerHeld = false;
    bool pointerDown = false;
    bool pointerUp = false;
    Vec2 pointer;
    std::function<bool(Vec2)> overUI;
};
State& S() { return RunContext::Get<State>(); }
std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
}  // namespace

bool Input::GetKeyDown(Key key) { return S().down[Index(key)]; }
bool Input::GetKey(Key key) { return S().held[Index(key)]; }
bool Input::GetKeyUp(Key key) { return S().up[Index(key)]; }
bool Input::PointerWentDown() { return S().pointerDown; }
bool Input::PointerWentUp() { return S().pointerUp; }
bool Input::PointerHeld() { return S().pointerHeld; }
Vec2 Input::PointerPosition() { return S().pointer; }

float Input::GetAxisRaw(std::string_view axis) {
    auto pair = [](Key negA, Key negB, Key posA, Key posB) {
        float v = 0;
        if (GetKey(negA) || GetKey(negB)) v -= 1;
        if (GetKey(posA) || GetKey(posB)) v += 1;
        return v;
    };
    if (axis == "Horizontal") return pair(Key::Left, Key::A, Key::Right, Key::D);
    if (axis == "Vertical") return pair(Key::Down, Key::S, Key::Up, Key::W);
    return 0;
}

bool Input::IsPointerOverUI() { return S().overUI && S().overUI(S().pointer); }

void Input::BeginFrame() {
    State& s = S();
    s.down.fill(false);
    s.up.fill(false);
    s.pointerDown = false;
    s.pointerUp = false;
}

void Input::PressPointer(Vec2 position) {
    State& s = S();
    s.pointer = position;
    if (s.pointerHeld) return;
    s.pointerHeld = true;
    s.pointerDown = true;
}

void Input::MovePointer(Vec2 position) { S().pointer = position; }

void Input::ReleasePointer() {
    State& s = S();
    if (!s.pointerHeld) return;
    s.pointerHeld = false;
    s.pointerUp = true;
}

void Input::PressKey(Key key) {
    State& s = S();
    if (s.held[Index(key)]) return;
    s.held[Index(key)] = true;
    s.down[Index(key)] = true;
}

void Input::ReleaseKey(Key key) {
    State& s = S();
    if (!s.held[Index(key)]) return;
    s.held[Index(key)] = false;
    s.up[Index(key)] = true;
}

void Input::SetOverUIQuery(std::function<bool(Vec2)> query) { S().overUI = std::move(query); }

std::optional<Key> Input::KeyFromName(std::string_view name) {
    static const std::pair<const char*, Key> names[] = {
        {"R", Key::R},         {"E", Key::E},   {"C", Key::C},       {"Left", Key::Left},
        {"Right", Key::Right}, {"Up", Key::Up}, {"Down", Key::Down}, {"W", Key::W},
        {"A", Key::A},         {"S", Key::S},   {"D", Key::D},       {"Escape", Key::Escape}};
    for (const auto& [n, key] : names)
        if (name == n) return key;
    return std::nullopt;
}

}  // namespace platform
