// The audio backend in use: the silent one until a device is opened.
#pragma once
#include <memory>

#include "platform/audio/AudioBackend.h"

namespace platform {

class Audio {
public:
    static AudioBackend& Backend();
    // nullptr goes back to the silent backend.
    static void SetBackend(std::unique_ptr<AudioBackend> backend);
};

}  // namespace platform
