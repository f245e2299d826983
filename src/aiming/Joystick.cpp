#include "aiming/Joystick.h"

#include <algorithm>
#include <cmath>

#include "aiming/Player.h"
#include "flow/GameManager.h"
#include "platform/content/ContentCheck.h"
#include "platform/content/FieldBinder.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

using platform::Input;
using platform::Vec2;

void Joystick::Bind(platform::FieldBinder& b) {
    b.Field("joystickUIObj", joystickUIObj);
    b.Field("joystickUITransf", joystickUITransf);
    b.Field("joystickBtnTransf", joystickBtnTransf);
    b.Field("radius", radius);
}

void Joystick::Validate(const platform::ContentCheck& check) const {
    check.Require(radius > 0 && std::isfinite(radius), "radius",
                  "the knob's radius must be positive");
}

void Joystick::Update() {
    GameManager* game = GameManager::Instance();
    if (!game || game->GetGamePhase() != GamePhase::SpeedManipulation) return;
    if (pressed) {
        const platform::Pointer* pointer = Input::FindPointer(finger);
        if (!pointer || !pointer->held) {
            Release();  // no turn in the release frame
            return;
        }
        offset = pointer->position - anchor;
        if (offset.Length() > radius) offset = offset.Normalized() * radius;
        // The offset is in screen pixels; the canvas scales local positions, so the knob is
        // placed in screen space to stay under the finger.
        if (auto* knob = joystickBtnTransf.Get()) {
            const platform::Vec3 centre = knob->GetTransform().Parent()
                                              ? knob->GetTransform().Parent()->Position()
                                              : platform::Vec3{};
            knob->GetTransform().SetPosition(centre + platform::Vec3{offset.x, offset.y, 0});
        }
        float length = offset.Length();
        float deflection = std::min(length * 1.5f / radius, 1.0f);
        Vec2 direction = length > 0 ? offset / length : Vec2{};
        if (Player* player = Player::Instance()) player->TryMove(direction * deflection);
    } else {
        // The first finger down outside the interface drives the joystick; the others may hold
        // the buttons meanwhile.
        for (const platform::Pointer& pointer : Input::Pointers())
            if (pointer.wentDown && !Input::IsOverUI(pointer.position)) {
                finger = pointer.id;
                Press(pointer.position);  // no turn in the press frame
                return;
            }
    }
}

void Joystick::Press(Vec2 at) {
    anchor = at;
    pressed = true;
    if (auto* base = joystickUITransf.Get()) {
        base->GetTransform().SetPosition({at.x, at.y, 0});
        // The radius is screen pixels and the canvas scales its units with the screen: the base
        // spans the knob's reach on every screen, so its ring is where a full drag stops.
        const float scale = base->GetTransform().LossyScale().x;
        if (auto* rect = base->GetComponent<platform::RectTransform>(); rect && scale > 0)
            rect->sizeDelta = Vec2{2 * radius, 2 * radius} / scale;
    }
    if (auto* ui = joystickUIObj.Get()) ui->SetActive(true);
}

void Joystick::Release() {
    pressed = false;
    if (auto* ui = joystickUIObj.Get()) ui->SetActive(false);
    if (auto* knob = joystickBtnTransf.Get()) knob->GetTransform().SetLocalPosition({0, 0, 0});
    if (Player* player = Player::Instance()) player->StopMoving();
}
