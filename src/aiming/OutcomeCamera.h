// The view of how a level ended: once the level has decided, the player's camera glides to the
// figure the outcome is about (the level names one for a victory and one for a loss) and keeps
// it there, at a set share of the screen's height, in the part of the screen the panel leaves
// free: above it on a portrait screen, beside it on a landscape one. It looks down on the
// figure at least at a set angle, so that what passes on the ground does not cross in front.
#pragma once
#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec2.h"
#include "platform/math/Vec3.h"

class OutcomeCamera : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    // After every routine of the frame, so that the level's own end turns give way to it.
    void LateUpdate() override;

private:
    platform::Ref<platform::SceneObject> victoryFigure;
    platform::Ref<platform::SceneObject> lossFigure;
    // Where the figure's centre goes, in view points (0 to 1 from the bottom left).
    platform::Vec2 portraitPoint{0.5f, 0.72f};
    platform::Vec2 landscapePoint{0.27f, 0.5f};
    float heightShare = 0.3f;  // of the screen's height, the figure's box
    float minPitch = 0;        // degrees the view looks down on the figure at least
    float lyingPitch = 50;     // the same for a figure lying on the ground
    float settleTime = 0.25f;  // seconds in which most of the way is made

    bool gliding_ = false;
    platform::Vec3 position_;
    platform::Quat rotation_;
};
