#include "aiming/Joystick.h"

#include "aiming/Player.h"
#include "platform/content/FieldBinder.h"

void Joystick::Bind(platform::FieldBinder& b) {
    b.Field("joystickUIObj", joystickUIObj);
    b.Field("joystickUITransf", joystickUITransf);
    b.Field("joystickBtnTransf", joystickBtnTransf);
    b.Field("radius", radius);
}

void Joystick::Press(platform::Vec2 at) {
    anchor = at;
    pressed = true;
    if (auto* base = joystickUITransf.Get()) base->GetTransform().SetPosition({at.x, at.y, 0});
    if (auto* ui = joystickUIObj.Get()) ui->SetActive(true);
}

void Joystick::Release() {
    pressed = false;
    if (auto* ui = joystickUIObj.Get()) ui->SetActive(false);
    if (auto* knob = joystickBtnTransf.Get()) knob->GetTransform().SetLocalPosition({0, 0, 0});
    if (Player* player = Player::Instance()) player->StopMoving();
}
