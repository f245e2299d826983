// Smooths the stair-steps of a picture drawn without multisampling: a fast approximate
// anti-aliasing pass that finds edges by their contrast in brightness and blends a few texels
// along each, in one full-screen draw.
#pragma once
#include "platform/render/ShaderProgram.h"

namespace platform {

class EdgeFilter {
public:
    EdgeFilter();
    ~EdgeFilter();
    EdgeFilter(const EdgeFilter&) = delete;
    EdgeFilter& operator=(const EdgeFilter&) = delete;

    bool Valid() const { return program_.Valid(); }
    // Draws the filtered texture (width x height texels) over the whole bound framebuffer.
    void Apply(unsigned texture, int width, int height);

private:
    ShaderProgram program_;
    unsigned vao_ = 0;
};

}  // namespace platform
