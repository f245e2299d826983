// Screen rectangles in tests: whether two share pixels, and how to print one in a message.
#pragma once
#include <sstream>
#include <string>

#include "platform/ui/RectTransform.h"

inline bool Overlap(const platform::ScreenRect& a, const platform::ScreenRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

inline std::string Text(const platform::ScreenRect& r) {
    std::ostringstream out;
    out << "(" << int(r.min.x) << ", " << int(r.min.y) << ")-(" << int(r.max.x) << ", "
        << int(r.max.y) << ")";
    return out.str();
}
