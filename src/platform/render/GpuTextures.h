// GL copies of textures, made on first use and dropped once the texture is gone.
#pragma once
#include <map>
#include <memory>

#include "platform/render/Texture.h"

namespace platform {

class GpuTextures {
public:
    GpuTextures() = default;
    ~GpuTextures();
    GpuTextures(const GpuTextures&) = delete;
    GpuTextures& operator=(const GpuTextures&) = delete;

    // The GL name of the texture (white for none), uploaded when first seen.
    unsigned Get(const std::shared_ptr<const Texture>& texture);
    // Deletes the GL copies of textures that no longer exist.
    void Sweep();

private:
    struct Entry {
        std::weak_ptr<const Texture> owner;
        unsigned id = 0;
    };
    std::map<const Texture*, Entry> entries_;
};

}  // namespace platform
