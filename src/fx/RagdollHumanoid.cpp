#include "fx/RagdollHumanoid.h"

#include <cmath>

#include "platform/content/ContentCheck.h"
#include "platform/core/World.h"

using platform::Rigidbody;
using platform::SceneObject;
using platform::Vec3;

namespace {
// Children correspond by index at every level below the two roots (as deep as objects nest).
bool SameShape(const platform::Transform& a, const platform::Transform& b) {
    if (a.ChildCount() != b.ChildCount()) return false;
    for (int i = 0; i < a.ChildCount(); ++i)
        if (!SameShape(a.GetChild(i), b.GetChild(i))) return false;
    return true;
}
// Radians a second a thrown figure spins at most.
constexpr float kMostSpin = 12;
}  // namespace

// Checked at load: a ragdoll that cannot take the figure's pose would leave the figure standing
// where the level's code has it fall.
void RagdollHumanoid::Validate(const platform::ContentCheck& check) const {
    check.Require(animTransf.Get() != nullptr, "animTransf", "the animated figure must be set");
    check.Require(ragdollTransf.Get() != nullptr, "ragdollTransf", "the ragdoll must be set");
    check.Require(SameShape(animTransf->GetTransform(), ragdollTransf->GetTransform()),
                  "ragdollTransf",
                  "must have the shape of animTransf below its root (the same children at "
                  "every level)");
}

void RagdollHumanoid::SwitchToRagdoll() {
    SceneObject* anim = animTransf.Get();
    SceneObject* ragdoll = ragdollTransf.Get();
    if (!anim || !ragdoll) {
        platform::LogContentFault(*this, "animTransf", "and ragdollTransf must both be set");
        return;
    }
    CopyTransformData(*anim, *ragdoll);
    anim->SetActive(false);
    ragdoll->SetActive(true);
    // Posed as the figure was, its limbs may lie inside one another (a knife raised over the
    // head): colliding, they would be shot apart in the first step.
    const std::vector<Rigidbody*> bodies = Bodies();
    for (std::size_t i = 0; i < bodies.size(); ++i)
        for (std::size_t j = i + 1; j < bodies.size(); ++j) bodies[i]->IgnoreCollision(*bodies[j]);
}

void RagdollHumanoid::CopyTransformData(SceneObject& source, SceneObject& target) {
    platform::Transform& s = source.GetTransform();
    platform::Transform& d = target.GetTransform();
    if (s.ChildCount() != d.ChildCount()) {
        platform::LogContentFault(*this, "ragdollTransf", "no longer has the shape of animTransf");
        return;
    }
    // The count is read again on every pass, as the figures could change under us.
    for (int i = 0; i < s.ChildCount() && i < d.ChildCount(); ++i) {
        platform::Transform& sc = s.GetChild(i);
        platform::Transform& dc = d.GetChild(i);
        dc.SetPosition(sc.Position());
        dc.SetRotation(sc.Rotation());
        CopyTransformData(sc.Owner(), dc.Owner());
    }
}

std::vector<Rigidbody*> RagdollHumanoid::Bodies() const {
    SceneObject* ragdoll = ragdollTransf.Get();
    return ragdoll ? ragdoll->GetComponentsInChildren<Rigidbody>() : std::vector<Rigidbody*>{};
}

void RagdollHumanoid::AddForceToRagdoll(Vec3 force) { Push(force, Vec3::Zero(), 0, 0); }

void RagdollHumanoid::AddForceWithTorqueX(Vec3 force, float torque, float centerY) {
    Push(force, Vec3::Forward(), torque, centerY);
}

void RagdollHumanoid::AddForceWithTorqueZ(Vec3 force, float torque, float centerY) {
    Push(force, Vec3::Right(), torque, centerY);
}

void RagdollHumanoid::Push(Vec3 force, Vec3 along, float torque, float centerY) {
    const std::vector<Rigidbody*> bodies = Bodies();
    if (bodies.empty()) return;
    float total = 0;
    for (const Rigidbody* body : bodies) total += body->mass;
    const float mean = total / float(bodies.size());
    // Each body's push is weighed by its mass against the figure's mean, so that the figure
    // moves as one: pushed alike, a forearm of a quarter of the chest's mass would fly four
    // times as fast, faster than its joints can hold it. The part that grows with height is a
    // spin; in one step of 0.02 s a faster spin than kMostSpin would carry the limbs off their
    // joints along its tangents, so it is held to that, and each body turns with it.
    const float step = GetWorld().GetTime().fixedDeltaTime;
    const float spin = torque * step / mean;  // radians a second, as the push would give
    const float held = std::abs(spin) > kMostSpin ? kMostSpin / std::abs(spin) : 1.0f;
    // A push along `along` growing with height turns about the axis across both.
    const Vec3 turn = Vec3::Cross(Vec3::Up(), along) * (spin * held);
    for (Rigidbody* body : bodies) {
        const float a = (body->GetTransform().Position().y - centerY) * torque * held;
        body->AddForce((force + along * a) * (body->mass / mean));
        if (torque != 0) body->SetAngularVelocity(body->AngularVelocity() + turn);
    }
}
