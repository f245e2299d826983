// The size of the screen (window or offscreen target) in pixels; origin bottom left, y up.
#pragma once

namespace platform {

class Screen {
public:
    static int Width() { return width_; }
    static int Height() { return height_; }
    static void SetSize(int width, int height) {
        width_ = width;
        height_ = height;
    }

private:
    static inline int width_ = 720;
    static inline int height_ = 1280;
};

}  // namespace platform
