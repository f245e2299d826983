// The cash counter: a resource counter that starts from the saved cash, counts up to a new
// amount over amountUpdateTime and slides out showingTime seconds after a count.
#pragma once
#include <cstdint>

#include "ui/ResourceUI.h"

class CashUI : public ResourceUI {
public:
    // A sum of cash, held at the 32-bit limits instead of wrapping past them.
    static std::int32_t AddCash(std::int32_t cash, std::int64_t amount);

    void Bind(platform::FieldBinder& b) override;
    void Validate(const platform::ContentCheck& check) const override;

    std::int32_t TargetAmount() const { return targetAmount; }

    // Shows the cash of the progress record and heads for it.
    void Init();
    // Slides in unless shown or showing, then counts from the number shown to the target plus
    // increaseAmount, replacing a running count.
    void Increase(std::int32_t increaseAmount, bool hideAfter);
    // Counts to targetAmount; neither stops a running count nor slides in.
    void UpdateMoneyUI(std::int32_t targetAmount, bool hideAfter);

private:
    void CountDownTilHide();
    void SetTarget(std::int32_t target);

    platform::Routine IUpdateMoneyUI(std::int32_t targetAmount, float animTime, bool hideAfter);
    platform::Routine ICountDownTilHide();

    float amountUpdateTime = 0.5f;
    std::int32_t targetAmount = 0;
    platform::RoutineHandle moneyUIRoutine;
};
