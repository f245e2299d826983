#include "platform/ui/UIEvents.h"

#include <algorithm>
#include <utility>

#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/PointerEvents.h"

namespace platform {
namespace {
// Whether every group above the element lets it take part.
bool GroupsAllow(const SceneObject& object, bool CanvasGroup::*flag) {
    for (const Transform* t = &object.GetTransform(); t; t = t->Parent())
        if (auto* group = t->Owner().GetComponent<CanvasGroup>(); group && !(group->*flag))
            return false;
    return true;
}

bool CatchesPointer(const RectTransform& rect) {
    const SceneObject& o = rect.Owner();
    return rect.raycastTarget || o.GetComponent<Button>() || o.GetComponent<PointerEvents>();
}

void InvokeAll(const std::vector<BoundOperation>& ops) {
    auto copy = ops;  // an operation may rebuild the interface that holds the list
    for (const auto& op : copy) op.Invoke();
}
}  // namespace

UIEvents::UIEvents(World& world) : world_(world) {
    Input::SetOverUIQuery([this](Vec2 p) { return HitTest(p) != nullptr; });
}

UIEvents::~UIEvents() { Input::SetOverUIQuery(nullptr); }

RectTransform* UIEvents::HitTest(Vec2 point) const {
    std::vector<Canvas*> canvases = world_.FindObjectsOfType<Canvas>();
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    RectTransform* top = nullptr;
    // Later in hierarchy order is drawn later, so on top.
    for (Canvas* canvas : canvases)
        for (RectTransform* rect : canvas->Owner().GetComponentsInChildren<RectTransform>())
            if (CatchesPointer(*rect) && GroupsAllow(rect->Owner(), &CanvasGroup::blocksRaycasts) &&
                rect->GetScreenRect().Contains(point))
                top = rect;
    return top;
}

std::optional<Vec2> UIEvents::ElementCentre(const std::string& name) const {
    for (RectTransform* rect : world_.FindObjectsOfType<RectTransform>())
        if (rect->Name() == name) return rect->GetScreenRect().Centre();
    return std::nullopt;
}

void UIEvents::Process(bool takePresses) {
    // A copy, so that nothing an operation does can change the list under the loop.
    const std::vector<Pointer> pointers = Input::Pointers();
    for (const Pointer& p : pointers) {
        if (p.wentDown && takePresses) PressAt(p.id, p.position);
        if (p.wentUp) ReleaseAt(p.id, p.position);
    }
}

void UIEvents::PressAt(int pointer, Vec2 at) {
    Press& press = presses_[pointer];
    RectTransform* hit = HitTest(at);
    press.pressed = hit;
    press.held = nullptr;
    if (hit && GroupsAllow(hit->Owner(), &CanvasGroup::interactable))
        if (auto* events = hit->Owner().GetComponent<PointerEvents>()) {
            press.held = events;
            InvokeAll(events->onPointerDown);
        }
}

void UIEvents::ReleaseAt(int pointer, Vec2 at) {
    auto found = presses_.find(pointer);
    if (found == presses_.end()) return;
    const Press press = found->second;
    presses_.erase(found);
    // An element that heard the press hears its end, even if it was hidden meanwhile: a held
    // speed button that misses its release would keep its agent's speed changed.
    if (PointerEvents* events = press.held.Get()) InvokeAll(events->onPointerUp);
    RectTransform* pressed = press.pressed.Get();  // the release may have destroyed it
    if (!pressed || !pressed->Owner().ActiveInHierarchy() ||
        !GroupsAllow(pressed->Owner(), &CanvasGroup::interactable))
        return;
    if (auto* button = pressed->Owner().GetComponent<Button>();
        button && button->interactable && HitTest(at) == pressed)
        InvokeAll(button->onClick);
}

}  // namespace platform
