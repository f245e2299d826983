// The bandit with a knife behind the girl: the bullet that misses her kills him, and his death
// starts the level's second stage.
#pragma once
#include "flow/SpeedAgent.h"

namespace LevelSetupBandit {

class LevelSetupBandit;

class SpeedAgentBanditKnife : public SpeedAgent {
public:
    // The animator state he plays.
    static constexpr const char* kDie = "Die";

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void OnTriggerEnter(platform::Collider& other) override;
    const LevelSetupBandit* StageSetUp() const { return levelSetupBandit.Get(); }

private:
    platform::Ref<LevelSetupBandit> levelSetupBandit;
    platform::Ref<platform::SceneObject> faceAngryObj;
    platform::Ref<platform::SceneObject> faceDeadObj;
};

}  // namespace LevelSetupBandit
