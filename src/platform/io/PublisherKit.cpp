/*
 * Counts the Setup() calls in RunContext, where SetupCount() reads them, and logs each call; no
 * other work is done.
 */
#include "platform/io/PublisherKit.h"

#include "platform/core/RunContext.h"
#include "platform/io/Log.h"

namespace platform {

namespace {
struct Setups {
    int count = 0;
};
}  // namespace

void PublisherKit::Setup() {
    ++RunContext::Get<Setups>().count;
    Log::Info("Publisher kit set up (local only, nothing is sent)");
}

int PublisherKit::SetupCount() { return RunContext::Get<Setups>().count; }

}  // namespace platform
