// Comparisons for the math tests: vectors within a tolerance, angles modulo 360, and rotations
// compared by what they do to vectors rather than by their components.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"
#include "platform/math/Vec3.h"

namespace platform {

inline void PrintTo(const Vec3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quat& q, std::ostream* os) {
    *os << "Quat(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ")";
}

inline ::testing::AssertionResult Near(const Vec3& actual, const Vec3& expected, float eps) {
    if (Vec3::Distance(actual, expected) <= eps) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << ::testing::PrintToString(actual) << " is not within "
                                         << eps << " of " << ::testing::PrintToString(expected);
}

// Angles equal modulo 360, so that 359.9999 and 0 agree.
inline ::testing::AssertionResult AnglesNear(const Vec3& actual, const Vec3& expected, float eps) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(Mathf::DeltaAngle(actual[i], expected[i])) > eps)
            return ::testing::AssertionFailure()
                   << "angles " << ::testing::PrintToString(actual) << " differ from "
                   << ::testing::PrintToString(expected) << " in component " << i;
    return ::testing::AssertionSuccess();
}

// The same rotation: both map each axis (and so every vector) to the same place.
inline ::testing::AssertionResult SameRotation(const Quat& actual, const Quat& expected,
                                               float eps = 1e-5f) {
    for (Vec3 v : {Vec3::Right(), Vec3::Up(), Vec3::Forward()}) {
        Vec3 a = actual * v, e = expected * v;
        if (Vec3::Distance(a, e) > eps)
            return ::testing::AssertionFailure()
                   << ::testing::PrintToString(actual) << " maps " << ::testing::PrintToString(v)
                   << " to " << ::testing::PrintToString(a) << ", expected "
                   << ::testing::PrintToString(e);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace platform
