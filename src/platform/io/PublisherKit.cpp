#include "platform/io/PublisherKit.h"

#include "platform/io/Log.h"

namespace platform {

int PublisherKit::setupCount_ = 0;

void PublisherKit::Setup() {
    ++setupCount_;
    Log::Info("Publisher kit set up (local only, nothing is sent)");
}

int PublisherKit::SetupCount() { return setupCount_; }

}  // namespace platform
