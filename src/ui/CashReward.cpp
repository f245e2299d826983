#include "ui/CashReward.h"

#include <algorithm>
#include <string>

#include "platform/content/ContentCheck.h"
#include "progress/PlayerDataManager.h"

void CashReward::Bind(platform::FieldBinder& b) {
    b.Field("cashPerLevel", cashPerLevel);
    b.Field("icons", icons);
    b.Field("flyDelay", flyDelay);
    b.Field("iconInterval", iconInterval);
    b.Field("cashUI", cashUI);
    b.Field("generator", generator);
    b.Field("rewardRect", rewardRect);
    b.Field("rewardText", rewardText);
}

void CashReward::Validate(const platform::ContentCheck& check) const {
    check.Require(static_cast<bool>(cashUI), "cashUI", "the reward needs the counter");
    check.Require(cashPerLevel >= 0, "cashPerLevel",
                  "a victory cannot take cash (0 switches the reward off)");
    if (cashPerLevel == 0) return;
    check.Require(generator && rewardRect, "generator",
                  "a reward flies from its badge through a generator");
    check.Require(icons >= 1, "icons", "at least one icon flies");
    check.NonNegative("flyDelay", flyDelay);
    check.NonNegative("iconInterval", iconInterval);
}

void CashReward::Start() {
    CashUI* counter = cashUI.Get();
    if (!counter) return;
    counter->Init();
    counter->FitSize();
    counter->Show();
    counter->Hide(ResourceUI::showingTime);
}

void CashReward::Grant() {
    PlayerData& data = PlayerDataManager::GetPlayerData();
    const std::int32_t before = data.Cash();
    data.SetCash(CashUI::AddCash(before, cashPerLevel));
    // Less than the reward at the top of the range, where the cash stays at its limit.
    const std::int32_t gained = data.Cash() - before;
    if (platform::RectTransform* badge = rewardRect.Get()) badge->Owner().SetActive(gained > 0);
    if (gained <= 0) return;
    if (platform::Text* label = rewardText.Get()) label->SetText("+" + std::to_string(gained));
    // The icons fly to where the counter stands when they leave: have it in place by then.
    if (CashUI* counter = cashUI.Get()) counter->SlideIn();
    StartRoutine(IFly(gained));
}

void CashReward::Arrive(const platform::Ref<CashUI>& counter, std::int32_t share) {
    if (CashUI* c = counter.Get()) {
        c->Increase(share, true);
        c->Tween();
    }
}

platform::Routine CashReward::IFly(std::int32_t amount) {
    co_await platform::WaitSeconds(flyDelay);
    const std::int32_t n = std::min<std::int32_t>(icons, amount);
    for (std::int32_t i = 0; i < n; ++i) {
        // The shares add up to the amount: the first ones carry the remainder.
        const std::int32_t share = amount / n + (i < amount % n ? 1 : 0);
        CashUI* counter = cashUI.Get();
        FlyingResourceGenerator* from = generator.Get();
        FlyingResource* icon = nullptr;
        if (counter && from)
            icon = from->GenerateCash(rewardRect.Get(), counter->IconRect(),
                                      [target = cashUI, share] { Arrive(target, share); });
        // An icon that cannot fly still counts, so the counter meets the record.
        if (!icon) Arrive(cashUI, share);
        if (i + 1 < n) co_await platform::WaitSeconds(iconInterval);
    }
}
