#include "app/ComponentTypes.h"

#include "aiming/AimingRange.h"
#include "aiming/Joystick.h"
#include "aiming/LaserBeam.h"
#include "aiming/LaserGun.h"
#include "aiming/Player.h"
#include "aiming/SpeedButton.h"
#include "aiming/SpeedMaster.h"
#include "flow/GameManager.h"
#include "flow/GlobalData.h"
#include "flow/LevelManager.h"
#include "flow/LevelSetup.h"
#include "flow/SpeedAgent.h"
#include "fx/Controller.h"
#include "fx/FigureColors.h"
#include "fx/PoolObject.h"
#include "fx/PoolParticle.h"
#include "fx/RagdollHumanoid.h"
#include "fx/SoundManager.h"
#include "fx/SpeedAgentRagdoll.h"
#include "fx/TrajectoryTrail.h"
#include "fx/VertexColorToonLight.h"
#include "levels/oldman/LevelSetupOldMan.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ArmRig.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConeTwistJoint.h"
#include "platform/physics/HingeJoint.h"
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
#include "progress/PlayerDataManager.h"
#include "ui/HandIcon.h"
#include "ui/PopupLoss.h"
#include "ui/PopupManager.h"
#include "ui/PopupSquidGameSaveHim.h"
#include "ui/PopupVictory.h"

void RegisterComponentTypes() {
    auto& r = platform::ComponentRegistry::Global();
    // The engine layer.
    r.Add<platform::Animator>("Animator");
    r.Add<platform::Highlight>("Highlight");
    r.Add<platform::MeshFilter>("MeshFilter");
    r.Add<platform::ParticleSystem>("ParticleSystem");
    r.Add<platform::RectTransform>("RectTransform");
    r.Add<platform::Canvas>("Canvas");
    r.Add<platform::CanvasGroup>("CanvasGroup");
    r.Add<platform::Button>("Button");
    r.Add<platform::PointerEvents>("PointerEvents");
    // Game flow.
    r.Add<GameManager>("GameManager");
    r.Add<GlobalData>("GlobalData");
    r.Add<LevelManager>("LevelManager");
    r.Add<LevelSetup>("LevelSetup");
    r.Add<SpeedAgent>("SpeedAgent");
    // Aiming.
    r.Add<Joystick>("Joystick");
    r.Add<Player>("Player");
    r.Add<SpeedMaster>("SpeedMaster");
    r.Add<SpeedButton>("SpeedButton");
    r.Add<LaserGun>("LaserGun");
    r.Add<LaserBeam>("LaserBeam");
    r.Add<AimingRange>("AimingRange");
    // The old man level.
    r.Add<LevelSetupOldMan::LevelSetupOldMan>("LevelSetupOldMan");
    r.Add<LevelSetupOldMan::SpeedAgentOldMan>("SpeedAgentOldMan");
    r.Add<LevelSetupOldMan::PassingVehicle>("PassingVehicle");
    r.Add<LevelSetupOldMan::Extra>("Extra");
    // Interface.
    r.Add<Popup>("Popup");
    r.Add<HandIcon>("HandIcon");
    r.Add<PopupManager>("PopupManager");
    r.Add<PopupVictory>("PopupVictory");
    r.Add<PopupLoss>("PopupLoss");
    r.Add<PopupSquidGameSaveHim>("PopupSquidGameSaveHim");
    // Effects and progress.
    r.Add<SoundManager>("SoundManager");
    r.Add<FigureColors>("FigureColors");
    r.Add<PlayerDataManager>("PlayerDataManager");
    // Physics, animation, pool, ragdolls, trail.
    r.Add<platform::Collider>("Collider");
    r.Add<platform::BoxCollider>("BoxCollider");
    r.Add<platform::SphereCollider>("SphereCollider");
    r.Add<platform::CapsuleCollider>("CapsuleCollider");
    r.Add<platform::MeshCollider>("MeshCollider");
    r.Add<platform::Rigidbody>("Rigidbody");
    r.Add<platform::Joint>("Joint");
    r.Add<platform::ConeTwistJoint>("ConeTwistJoint");
    r.Add<platform::HingeJoint>("HingeJoint");
    r.Add<platform::ArmRig>("ArmRig");
    r.Add<PoolObject>("PoolObject");
    r.Add<PoolParticle>("PoolParticle");
    r.Add<RagdollHumanoid>("RagdollHumanoid");
    r.Add<SpeedAgentRagdoll>("SpeedAgentRagdoll");
    r.Add<TrajectoryTrail>("TrajectoryTrail");
    // Rendering, interface and audio.
    r.Add<platform::MeshRenderer>("MeshRenderer");
    r.Add<platform::Camera>("Camera");
    r.Add<platform::Light>("Light");
    r.Add<platform::LineRenderer>("LineRenderer");
    r.Add<platform::BlobShadow>("BlobShadow");
    r.Add<platform::Image>("Image");
    r.Add<platform::Text>("Text");
    r.Add<platform::AudioSource>("AudioSource");
    r.Add<VertexColorToonLight>("VertexColorToonLight");
    r.Add<Controller>("Controller");
}
