/*
 * Keeps one record of keys and pointers that input sources write and game code reads. BeginFrame
 * clears the last frame's edges, so it must run before the new frame's presses and releases are
 * fed. Those calls then change the held state and set an edge only when that state really changes.
 * The getters just read the record, so an edge stays visible until the next BeginFrame.
 */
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
    // The front element must stay pointer 0, since Primary reads it without a search: it is
    // created here, BeginFrame never erases it and FindOrAdd adds at the back.
    std::vector<Pointer> pointers{Pointer{}};  // pointer 0 first, then by arrival
    std::function<bool(Vec2)> overUI;
};
State& S() { return RunContext::Get<State>(); }
std::size_t Index(Key key) { return static_cast<std::size_t>(key); }
const Pointer& Primary() { return S().pointers.front(); }

Pointer* Find(int id) {
    for (Pointer& p : S().pointers)
        if (p.id == id) return &p;
    return nullptr;
}

// Adding may reallocate the list, so references and pointers taken into it earlier must not be
// used afterwards.
Pointer& FindOrAdd(int id) {
    if (Pointer* p = Find(id)) return *p;
    return S().pointers.emplace_back(Pointer{id});
}
}  // namespace

bool Input::GetKeyDown(Key key) { return S().down[Index(key)]; }
bool Input::GetKey(Key key) { return S().held[Index(key)]; }
bool Input::GetKeyUp(Key key) { return S().up[Index(key)]; }
bool Input::PointerWentDown() { return Primary().wentDown; }
bool Input::PointerWentUp() { return Primary().wentUp; }
bool Input::PointerHeld() { return Primary().held; }
Vec2 Input::PointerPosition() { return Primary().position; }
const std::vector<Pointer>& Input::Pointers() { return S().pointers; }
const Pointer* Input::FindPointer(int id) { return Find(id); }

// Opposite keys cancel: Left and D held give -1 + 1 = 0, while Left and A together still give -1.
// An unknown axis name gives 0.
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

bool Input::IsPointerOverUI() { return IsOverUI(Primary().position); }
// Without a query no position counts as over the interface; calling an empty std::function would
// throw.
bool Input::IsOverUI(Vec2 position) { return S().overUI && S().overUI(position); }

void Input::BeginFrame() {
    State& s = S();
    s.down.fill(false);
    s.up.fill(false);
    // Pointer 0 stays (a mouse hovers); other pointers leave once lifted.
    std::erase_if(s.pointers, [](const Pointer& p) { return p.id != 0 && !p.held; });
    for (Pointer& p : s.pointers) p.wentDown = p.wentUp = false;
}

// A press on a pointer already held only moves it and sets no second wentDown.
void Input::PressPointer(int id, Vec2 position) {
    Pointer& p = FindOrAdd(id);
    p.position = position;
    if (p.held) return;
    p.held = true;
    p.wentDown = true;
}

// Pointer 0 may move without being held (a mouse hovers); a lifted finger is gone.
void Input::MovePointer(int id, Vec2 position) {
    if (Pointer* p = Find(id)) p->position = position;
}

// The pointer keeps its entry after the lift, so readers can still see wentUp and the last
// position during this frame.
void Input::ReleasePointer(int id) {
    Pointer* p = Find(id);
    if (!p || !p->held) return;
    p->held = false;
    p->wentUp = true;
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
