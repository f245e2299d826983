/*
 * Keeps the pause reasons as a bit mask in per-run state, one bit for each reason, so that
 * overlapping causes end independently. Set changes the mask and then tells the listeners; the
 * queries only compare bits.
 */
#include "platform/loop/Pause.h"

#include <vector>

#include "platform/core/RunContext.h"

namespace platform {
namespace {
struct State {
    unsigned reasons = 0;
    std::vector<Pause::Listener> listeners;
};
State& Current() { return RunContext::Get<State>(); }
unsigned Bit(PauseReason reason) { return 1u << static_cast<unsigned>(reason); }
}  // namespace

void Pause::Set(PauseReason reason, bool on) {
    State& state = Current();
    if (Has(reason) == on) return;
    // With Hidden (bit 0) and Panel (bit 3) the mask is 1 | 8 = 9; clearing Hidden leaves 8, still
    // paused.
    state.reasons = on ? state.reasons | Bit(reason) : state.reasons & ~Bit(reason);
    // A copy: a listener may add another.
    const std::vector<Listener> listeners = state.listeners;
    // The mask is read afresh for each call, so if a listener calls Set, those after it get the
    // newer paused state.
    for (const Listener& listener : listeners) listener(reason, on, state.reasons != 0);
}

bool Pause::Has(PauseReason reason) { return (Current().reasons & Bit(reason)) != 0; }

bool Pause::Active() { return Current().reasons != 0; }

bool Pause::OnlyFor(PauseReason reason) { return Current().reasons == Bit(reason); }

void Pause::Listen(Listener listener) { Current().listeners.push_back(std::move(listener)); }

std::string_view Pause::Name(PauseReason reason) {
    switch (reason) {
        case PauseReason::Hidden:
            return "hidden";
        case PauseReason::Unfocused:
            return "unfocused";
        case PauseReason::ContextLost:
            return "context";
        case PauseReason::Panel:
        case PauseReason::Count:
            break;
    }
    return "panel";
}

}  // namespace platform
