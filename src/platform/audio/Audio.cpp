/*
 * Keeps the backend in a RunContext slot that is not left empty, so Backend has an object to
 * return.
 */
#include "platform/audio/Audio.h"

#include "platform/core/RunContext.h"

namespace platform {
namespace {
struct Device {
    std::unique_ptr<AudioBackend> backend = std::make_unique<SilentAudioBackend>();
};
std::unique_ptr<AudioBackend>& Current() { return RunContext::Get<Device>().backend; }
}  // namespace

AudioBackend& Audio::Backend() { return *Current(); }

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    // The previous backend is destroyed here; references to it end.
    Current() = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

}  // namespace platform
