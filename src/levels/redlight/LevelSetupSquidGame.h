// The red-light level: the main character and a crowd of extras run towards the finish line
// while the robot's head turns; its vision component marks runners it catches moving, the
// level hands the marked ones to the guards' guns, one every 0.3 to 0.7 seconds, and the main
// character at once to a free gun, ahead of every extra. He arrives unmarked (victory) or is
// shot (loss).
#pragma once
#include <deque>
#include <memory>
#include <vector>

#include "flow/LevelSetup.h"
#include "fx/Pool.h"
#include "fx/PoolParticle.h"
#include "levels/redlight/Bullet.h"
#include "levels/redlight/Gun.h"
#include "levels/redlight/MainCharacter.h"
#include "levels/redlight/Robot.h"
#include "levels/redlight/SquidGameExtra.h"
#include "platform/content/AssetRef.h"
#include "platform/content/Prefab.h"
#include "platform/render/Material.h"

namespace LevelSetupSquidGame {

class LevelSetupSquidGame : public LevelSetup {
public:
    static constexpr float kShotCooldown = 0.5f;  // seconds between two hand-outs, on average
    static constexpr float kCooldownSpread = 0.2f;

    // The current level's set-up when it is this level's, else nullptr.
    static LevelSetupSquidGame* Current();

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void Awake() override;
    void Start() override;
    void StartSimulation() override;

    void Mark(SquidGameExtra& e);
    void MarkMC();
    Bullet* GetBullet();
    void GenerateBloodParticle(platform::Vec3 p);

    MainCharacter* MC() const { return mc.Get(); }
    const std::vector<platform::Ref<SquidGameExtra>>& Extras() const { return extras; }
    // The runner a player index names (456 the main character, else a place in extras); its
    // aim point, or nullptr when there is none.
    platform::SceneObject* GunAimOf(int playerIndex) const;
    const std::vector<platform::Ref<Gun>>& Guns() const { return guns; }
    float FinishZ() const { return finishZ; }
    // The main character's local Z at the hall's back wall: a marked one runs on past the
    // finish line no further.
    float HallEndZ() const { return hallEndZ; }
    float GameTime() const { return gameTime; }
    const platform::AssetRef<platform::Material>& FOVGreen() const { return fovGreen; }
    const platform::AssetRef<platform::Material>& FOVRed() const { return fovRed; }
    bool MCWon() const { return mcWon; }
    void SetMCWon(bool won) { mcWon = won; }
    // Marked runners still waiting for a gun, in the order they were marked (the main character
    // first).
    const std::deque<int>& TargetIndices() const { return targetIndices; }

protected:
    void EndLevel(bool victory) override;

private:
    platform::Routine IPlaySimulation();
    platform::Routine IEliminateTargets();
    platform::Routine ITimeUp();
    // Gives the first runner waiting to guns[gun]; the next hand-out goes to the gun after it.
    void HandOut(std::size_t gun);
    // The first free gun from the one whose turn it is, or guns.size() when none is free.
    std::size_t NextFreeGun() const;
    Pool& GetPool();

    platform::Ref<MainCharacter> mc;
    std::vector<platform::Ref<SquidGameExtra>> extras;
    platform::Ref<Robot> robot;
    std::vector<platform::Ref<Gun>> guns;
    platform::AssetRef<platform::Prefab> bulletTemplate;
    platform::AssetRef<platform::Prefab> bloodParticle;
    float bloodY = 0.02f;
    float bloodScale = 1;
    float finishZ = 0;
    float hallEndZ = 0;
    // Seconds the robot's game lasts from the run's start: a main character still short of the
    // line then is caught, so that no play stands on the field for ever (0: no limit).
    float gameTime = 0;
    platform::AssetRef<platform::Material> fovGreen;
    platform::AssetRef<platform::Material> fovRed;
    // Layers of the runners' and the bullets' triggers: they meet each other and nothing else.
    int runnerLayer = 9;
    int bulletLayer = 10;
    bool mcWon = false;
    std::unique_ptr<Pool> pool;
    std::deque<int> targetIndices;
    int gunIndex = 0;
};

}  // namespace LevelSetupSquidGame
