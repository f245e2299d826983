// The running race: on the tap every runner sets off and the player may aim at once; the first
// runner to arrive decides the result, the next one's arrival ends the level (a victory when the
// main runner arrived first), and the view turns to the finish before the end.
#pragma once
#include <vector>

#include "flow/LevelSetup.h"
#include "levels/running/Result.h"
#include "levels/running/SpeedAgentRunner.h"

namespace LevelSetupRunning {

class LevelSetupRunning : public LevelSetup {
public:
    void Bind(platform::FieldBinder& b) override;
    // The end rule is made for two runners, one of them the main one: each arrival after the
    // first ends the level.
    void Validate(const platform::ContentCheck& check) const override;
    void StartSimulation() override;

    Result GetResult() const { return result; }
    void SetResult(Result value) { result = value; }
    const std::vector<platform::Ref<SpeedAgentRunner>>& Runners() const { return runners; }

protected:
    void EndLevel(bool victory) override;

private:
    platform::Routine IPlayEndAnim();

    std::vector<platform::Ref<SpeedAgentRunner>> runners;
    float rotXEnd = 0;
    float rotYEnd = 0;
    Result result = Result::Undecided;
};

}  // namespace LevelSetupRunning
