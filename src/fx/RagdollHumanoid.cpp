#include "fx/RagdollHumanoid.h"

#include "platform/content/ContentCheck.h"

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

void RagdollHumanoid::AddForceToRagdoll(Vec3 force) {
    for (Rigidbody* body : Bodies()) body->AddForce(force);
}

void RagdollHumanoid::AddForceWithTorqueX(Vec3 force, float torque, float centerY) {
    for (Rigidbody* body : Bodies()) {
        float a = (body->GetTransform().Position().y - centerY) * torque;
        body->AddForce(force + Vec3::Forward() * a);
    }
}

void RagdollHumanoid::AddForceWithTorqueZ(Vec3 force, float torque, float centerY) {
    for (Rigidbody* body : Bodies()) {
        float a = (body->GetTransform().Position().y - centerY) * torque;
        body->AddForce(force + Vec3::Right() * a);
    }
}
