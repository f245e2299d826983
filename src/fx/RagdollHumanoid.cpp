/*
 * Hands a character over from animation to physics: the pose is copied bone by bone, the two
 * figures swap their active state, and the force methods push the bodies found under the ragdoll.
 * Switch first, then push, since the search for bodies does not ask for inactive objects.
 */
#include "fx/RagdollHumanoid.h"

#include "platform/content/ContentCheck.h"
#include "platform/io/Log.h"

using platform::Rigidbody;
using platform::SceneObject;
using platform::Vec3;

void RagdollHumanoid::SwitchToRagdoll() {
    SceneObject* anim = animTransf.Get();
    SceneObject* ragdoll = ragdollTransf.Get();
    if (!anim || !ragdoll) {
        platform::LogContentFault(*this, "animTransf", "and ragdollTransf must both be set");
        return;
    }
    // Copied before the ragdoll is activated, so that its bodies start from the figure's current
    // pose.
    CopyTransformData(*anim, *ragdoll);
    anim->SetActive(false);
    ragdoll->SetActive(true);
}

void RagdollHumanoid::CopyTransformData(SceneObject& source, SceneObject& target) {
    platform::Transform& s = source.GetTransform();
    platform::Transform& d = target.GetTransform();
    // A mismatch ends the copy for this branch only; the bones below keep their own pose, and
    // sibling branches are still copied.
    if (s.ChildCount() != d.ChildCount()) {
        platform::Log::Warn("Transforms mismatch");
        return;
    }
    // The count is read again on every pass, as the figures could change under us.
    for (int i = 0; i < s.ChildCount() && i < d.ChildCount(); ++i) {
        platform::Transform& sc = s.GetChild(i);
        platform::Transform& dc = d.GetChild(i);
        // World values, parent before children: a child placed first would be carried off when its
        // parent moved.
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
        // With centerY 1 and torque 10, a body at height 1.5 gets +5 and one at 0.5 gets -5, so
        // top and bottom are pushed opposite ways.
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
