/*
 * Fills a component registry with the engine's own types, pairing each class with the string that
 * content uses for it. It covers animation, physics, rendering, audio and interface components in
 * one call. The levels' components are added by separate functions that take the same kind of
 * registry, so this one needs no knowledge of them.
 */
#include "platform/EngineTypes.h"

#include "platform/anim/Animator.h"
#include "platform/anim/ArmRig.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Joint.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/BlobShadow.h"
#include "platform/render/Camera.h"
#include "platform/render/Highlight.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace platform {

// A new engine component needs both its header above and a line here before content can name it
// through this registration. Each string is used once in this list and matches its class name, but
// it is an independent literal: renaming a class leaves it unchanged, whereas editing the string
// changes the name that content must use.
void RegisterEngineTypes(ComponentRegistry& registry) {
    registry.Add<Animator>("Animator");
    registry.Add<Highlight>("Highlight");
    registry.Add<MeshFilter>("MeshFilter");
    registry.Add<ParticleSystem>("ParticleSystem");
    registry.Add<RectTransform>("RectTransform");
    registry.Add<Canvas>("Canvas");
    registry.Add<CanvasGroup>("CanvasGroup");
    registry.Add<Button>("Button");
    registry.Add<PointerEvents>("PointerEvents");
    registry.Add<BoxCollider>("BoxCollider");
    registry.Add<SphereCollider>("SphereCollider");
    registry.Add<CapsuleCollider>("CapsuleCollider");
    registry.Add<MeshCollider>("MeshCollider");
    registry.Add<Rigidbody>("Rigidbody");
    registry.Add<ConeTwistJoint>("ConeTwistJoint");
    registry.Add<HingeJoint>("HingeJoint");
    registry.Add<ArmRig>("ArmRig");
    registry.Add<MeshRenderer>("MeshRenderer");
    registry.Add<Camera>("Camera");
    registry.Add<Light>("Light");
    registry.Add<LineRenderer>("LineRenderer");
    registry.Add<BlobShadow>("BlobShadow");
    registry.Add<Image>("Image");
    registry.Add<Text>("Text");
    registry.Add<AudioSource>("AudioSource");
    // The general Collider and Joint get names of their own, beside the specific shapes and joints
    // above.
    registry.Add<Collider>("Collider");
    registry.Add<Joint>("Joint");
}

}  // namespace platform
