/*
 * Counts the cash label from the number shown to a new target. Increase and UpdateMoneyUI start
 * the counting routine, which sets the target first, steps the label frame by frame, and at the
 * end may start the wait that slides the counter out. targetAmount is where the count is heading
 * and amountShown is what the label reads, so the two differ while a count runs.
 */
#include "ui/CashUI.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fx/SoundManager.h"
#include "platform/content/ContentCheck.h"
#include "platform/core/World.h"
#include "platform/io/Trace.h"
#include "progress/PlayerDataManager.h"

namespace {
// A coin is heard for each stretch of the count, not each frame's step: that would buzz.
constexpr float kCoinSeconds = 0.09f;
}  // namespace

std::int32_t CashUI::AddCash(std::int32_t cash, std::int64_t amount) {
    using Limits = std::numeric_limits<std::int32_t>;
    // Widening cash to 64 bits before the addition keeps the sum from wrapping: 2147483647 + 1 is
    // clamped back to 2147483647, and only then narrowed.
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(std::int64_t{cash} + amount, Limits::min(), Limits::max()));
}

void CashUI::Bind(platform::FieldBinder& b) {
    ResourceUI::Bind(b);
    b.Field("amountUpdateTime", amountUpdateTime);
    b.Op("Init", [this] { Init(); });
}

void CashUI::Validate(const platform::ContentCheck& check) const {
    ResourceUI::Validate(check);
    check.Positive("amountUpdateTime", amountUpdateTime);
}

void CashUI::SetTarget(std::int32_t target) {
    targetAmount = target;
    platform::Trace::Emit("cash", {{"target", target}, {"shown", amountShown}});
}

void CashUI::Init() {
    ShowAmount(PlayerDataManager::GetPlayerData().Cash());
    // Must follow ShowAmount, since the target is taken from the number now shown.
    SetTarget(amountShown);
}

void CashUI::Increase(std::int32_t increaseAmount, bool hideAfter) {
    SlideIn();
    StopRoutine(moneyUIRoutine);
    // Adds to the target, not to the number shown, so a count cut short loses nothing: heading for
    // 100 with 60 shown, an increase of 50 counts from 60 to 150.
    moneyUIRoutine = StartRoutine(
        IUpdateMoneyUI(AddCash(targetAmount, increaseAmount), amountUpdateTime, hideAfter));
}

void CashUI::UpdateMoneyUI(std::int32_t target, bool hideAfter) {
    moneyUIRoutine = StartRoutine(IUpdateMoneyUI(target, amountUpdateTime, hideAfter));
}

void CashUI::CountDownTilHide() {
    if (Locked()) return;
    StartRoutine(ICountDownTilHide());
}

platform::Routine CashUI::IUpdateMoneyUI(std::int32_t target, float animTime, bool hideAfter) {
    SetTarget(target);
    const std::int32_t start = amountShown;
    // The whole distance, which may not fit in 32 bits (from a negative cash to a large one).
    const double distance = double(target) - double(start);
    float nextCoin = 0;
    // Starts with one frame already counted, so an animTime no longer than a frame skips the loop
    // and the target appears at once.
    for (float elapsed = GetWorld().GetTime().deltaTime; elapsed < animTime;) {
        co_await platform::NextFrame();
        elapsed += GetWorld().GetTime().deltaTime;
        // Truncation toward zero keeps each step from running ahead, up or down: from 100 to 105,
        // halfway gives 2.5, so 102 is shown.
        ShowAmount(AddCash(start, static_cast<std::int64_t>(
                                      std::trunc(std::min(elapsed / animTime, 1.0f) * distance))));
        if (distance != 0 && elapsed >= nextCoin) {
            SoundManager::PlayCoinSound();
            nextCoin = elapsed + kCoinSeconds;
        }
    }
    ShowAmount(target);
    // Waits for the final number, because the room depends on the digits shown.
    FitSize();
    if (hideAfter) CountDownTilHide();
}

platform::Routine CashUI::ICountDownTilHide() {
    co_await platform::WaitSeconds(showingTime);
    Hide(0);
}
