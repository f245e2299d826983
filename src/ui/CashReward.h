// The cash that a won level pays, and how the interface shows it. On a victory the record gains
// cashPerLevel before the victory's save, so it is saved with the next level; the victory
// panel's badge shows the amount, and icons fly from it to the cash counter, which pops and
// counts up on each arrival. A cashPerLevel of 0 switches the reward off. When the game starts,
// the counter shows the saved cash for a few seconds.
#pragma once
#include <cstdint>

#include "platform/content/FieldBinder.h"
#include "platform/core/SingletonMono.h"
#include "platform/loop/Routine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/CashUI.h"
#include "ui/FlyingResourceGenerator.h"

class CashReward : public SingletonMono<CashReward> {
public:
    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;
    void Start() override;

    // Pays the reward into the record (which the caller then saves) and sends it flying.
    void Grant();

private:
    platform::Routine IFly(std::int32_t amount);
    // Counts one icon's share on the counter, with a pop.
    static void Arrive(const platform::Ref<CashUI>& counter, std::int32_t share);

    int cashPerLevel = 0;
    int icons = 1;
    float flyDelay = 0;      // seconds from the victory panel's opening to the first icon
    float iconInterval = 0;  // seconds between two icons
    platform::Ref<CashUI> cashUI;
    platform::Ref<FlyingResourceGenerator> generator;
    platform::Ref<platform::RectTransform> rewardRect;  // the badge the icons leave from
    platform::Ref<platform::Text> rewardText;           // the badge's "+amount"
};
