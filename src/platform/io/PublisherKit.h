// The publisher's advertising, analytics and consent kit. This build carries a local layer
// only: it records that it was set up and sends nothing anywhere.
#pragma once

namespace platform {

class PublisherKit {
public:
    static void Setup();
    static int SetupCount();  // how many times Setup was called in this run
};

}  // namespace platform
