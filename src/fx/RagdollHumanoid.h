// Switches a character from its animated figure to its ragdoll, a copy of the same skeleton
// whose bones carry rigid bodies, and pushes the ragdoll. Below their roots the two figures
// must have the same shape: children correspond by index at every level.
#pragma once
#include <vector>

#include "platform/content/FieldBinder.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/Rigidbody.h"

class RagdollHumanoid : public platform::Behaviour {
public:
    void Bind(platform::FieldBinder& b) override {
        b.Field("animTransf", animTransf);
        b.Field("ragdollTransf", ragdollTransf);
    }
    void Validate(const platform::ContentCheck& check) const override;

    // Poses the ragdoll like the animated figure, hides the figure and shows the ragdoll.
    void SwitchToRagdoll();
    // Continuous forces in world space on every body of the active ragdoll, each weighed by the
    // body's mass over the ragdoll's mean, so that the figure keeps together.
    void AddForceToRagdoll(platform::Vec3 force);
    // force plus (height above centerY) × torque along world Z: spins about world X.
    void AddForceWithTorqueX(platform::Vec3 force, float torque, float centerY);
    // force plus (height above centerY) × torque along world X: spins about world Z.
    void AddForceWithTorqueZ(platform::Vec3 force, float torque, float centerY);

private:
    void CopyTransformData(platform::SceneObject& source, platform::SceneObject& target);
    std::vector<platform::Rigidbody*> Bodies() const;
    // force plus (height above centerY) × torque along `along` on each body of the active
    // ragdoll, weighed by its share of the mass, the spin it makes held to a most.
    void Push(platform::Vec3 force, platform::Vec3 along, float torque, float centerY);

    platform::Ref<platform::SceneObject> animTransf;
    platform::Ref<platform::SceneObject> ragdollTransf;
};
