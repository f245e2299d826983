// The size of the screen (window or offscreen target) in pixels; origin bottom left, y up.
#pragma once
#include "platform/core/RunContext.h"

namespace platform {

class Screen {
public:
    static int Width() { return Size().width; }
    static int Height() { return Size().height; }
    static void SetSize(int width, int height) { Size() = {width, height}; }

private:
    struct Pixels {
        int width = 720;
        int height = 1280;
    };
    static Pixels& Size() { return RunContext::Get<Pixels>(); }
};

}  // namespace platform
