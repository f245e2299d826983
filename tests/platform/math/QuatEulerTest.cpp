// The world's angle conventions: which way each Euler angle turns, the order in which they are
// applied, and reading a rotation back as angles in [0, 360).
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/MathAssertions.h"
#include "platform/math/Mathf.h"
#include "platform/math/Quat.h"

using platform::AnglesNear;
using platform::Near;
using platform::Quat;
using platform::SameRotation;
using platform::Vec3;

namespace {

const float kSin30 = 0.5f, kCos30 = std::sqrt(3.0f) / 2;

struct Turn {
    Vec3 euler;
    Vec3 input;
    Vec3 expected;
};

TEST(QuatEulerTest, EachAngleTurnsTheWayTheWorldExpects) {
    const Turn turns[] = {
        {{0, 90, 0}, Vec3::Forward(), Vec3::Right()},  // positive yaw turns right
        {{0, -90, 0}, Vec3::Forward(), Vec3::Left()},
        {{0, 180, 0}, Vec3::Right(), Vec3::Left()},
        {{30, 0, 0}, Vec3::Forward(), {0, -kSin30, kCos30}},  // positive pitch looks down
        {{-30, 0, 0}, Vec3::Forward(), {0, kSin30, kCos30}},
        {{90, 0, 0}, Vec3::Up(), Vec3::Forward()},
        {{0, 0, 90}, Vec3::Right(), Vec3::Up()},  // roll about the forward axis
        {{0, 0, 90}, Vec3::Up(), Vec3::Left()},
        {{0, 0, 90}, Vec3::Forward(), Vec3::Forward()},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(::testing::PrintToString(t.euler));
        EXPECT_TRUE(Near(Quat::Euler(t.euler) * t.input, t.expected, 1e-6f));
    }
}

TEST(QuatEulerTest, RollIsAppliedFirstThenPitchThenYaw) {
    // Pitch 30 then yaw 90: forward dips, then swings right. The other way round, yaw would take
    // forward onto the pitch axis and the pitch would do nothing.
    EXPECT_TRUE(Near(Quat::Euler(30, 90, 0) * Vec3::Forward(), {kCos30, -kSin30, 0}, 1e-6f));
    // Roll 90 then pitch 90: right rolls up, then pitches onto forward.
    EXPECT_TRUE(Near(Quat::Euler(90, 0, 90) * Vec3::Right(), Vec3::Forward(), 1e-6f));

    const Vec3 triples[] = {{10, 20, 30}, {-70, 140, 250}, {90, -45, 45}, {400, -370, 725}};
    for (const Vec3& e : triples) {
        SCOPED_TRACE(::testing::PrintToString(e));
        Quat composed = Quat::AngleAxis(e.y, Vec3::Up()) * Quat::AngleAxis(e.x, Vec3::Right()) *
                        Quat::AngleAxis(e.z, Vec3::Forward());
        EXPECT_TRUE(SameRotation(Quat::Euler(e), composed));
    }
}

struct RoundTrip {
    Vec3 written;
    Vec3 read;  // the one triple in [0, 360) that the rotation reads back as
};

class QuatEulerRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(QuatEulerRoundTrip, ReadsBackTheCanonicalAnglesOfTheSameRotation) {
    const RoundTrip& c = GetParam();
    Vec3 read = Quat::Euler(c.written).EulerAngles();
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(read[i], 0.0f) << "component " << i;
        EXPECT_LT(read[i], 360.0f) << "component " << i;
    }
    // Near the pole a float quaternion pins yaw and roll down to a few thousandths of a degree.
    EXPECT_TRUE(AnglesNear(read, c.read, 5e-3f));
    EXPECT_TRUE(SameRotation(Quat::Euler(read), Quat::Euler(c.written)));
}

INSTANTIATE_TEST_SUITE_P(
    Table, QuatEulerRoundTrip,
    ::testing::Values(RoundTrip{{0, 0, 0}, {0, 0, 0}}, RoundTrip{{-30, 0, 0}, {330, 0, 0}},
                      RoundTrip{{0, 360, 0}, {0, 0, 0}}, RoundTrip{{0, -90, 0}, {0, 270, 0}},
                      RoundTrip{{0, 0, -10}, {0, 0, 350}}, RoundTrip{{10, 20, 30}, {10, 20, 30}},
                      RoundTrip{{-45, -120, -170}, {315, 240, 190}},
                      RoundTrip{{400, 370, 725}, {40, 10, 5}},
                      RoundTrip{{-400, -730, -365}, {320, 350, 355}},
                      RoundTrip{{60, 179.5f, -179.5f}, {60, 179.5f, 180.5f}},
                      // Near the pole yaw and roll are still told apart.
                      RoundTrip{{89.9f, 30, 20}, {89.9f, 30, 20}},
                      RoundTrip{{-89.9f, 30, 20}, {270.1f, 30, 20}},
                      // At the pole roll reads 0 and yaw takes the whole turn about the vertical.
                      RoundTrip{{90, 30, 20}, {90, 10, 0}}, RoundTrip{{-90, 30, 20}, {270, 50, 0}},
                      RoundTrip{{270, -30, 20}, {270, 350, 0}}, RoundTrip{{90, 0, 0}, {90, 0, 0}},
                      // Pitch beyond the pole comes back over the top.
                      RoundTrip{{120, 0, 0}, {60, 180, 180}}, RoundTrip{{180, 0, 0}, {0, 180, 180}},
                      RoundTrip{{150, 40, 10}, {30, 220, 190}}));

TEST(QuatEulerTest, AnyRotationReadsBackAsItself) {
    const float pitches[] = {-180, -135,   -90.01f,  -90, -89.999f, -60, -1,  0,  0.5f,
                             45,   89.99f, 89.9999f, 90,  91,       135, 179, 270};
    for (float pitch : pitches)
        for (float yaw = -360; yaw <= 360; yaw += 45)
            for (float roll = -180; roll <= 360; roll += 60) {
                Quat q = Quat::Euler(pitch, yaw, roll);
                SCOPED_TRACE(::testing::PrintToString(Vec3{pitch, yaw, roll}));
                EXPECT_TRUE(SameRotation(Quat::Euler(q.EulerAngles()), q, 2e-5f));
            }
}

TEST(QuatEulerTest, TinyNegativeAnglesNeverReadAs360) {
    const float angles[] = {-1e-7f, -1e-6f, -4e-6f, -1e-5f, -360.00001f, 719.99999f};
    for (float a : angles) {
        SCOPED_TRACE(a);
        for (Vec3 e : {Vec3{a, 0, 0}, Vec3{0, a, 0}, Vec3{0, 0, a}, Vec3{a, a, a}}) {
            Vec3 read = Quat::Euler(e).EulerAngles();
            for (int i = 0; i < 3; ++i) EXPECT_LT(read[i], 360.0f);
            EXPECT_TRUE(AnglesNear(read, {0, 0, 0}, 1e-3f));
        }
    }
}

TEST(QuatEulerTest, ZeroReadsAsPositiveZero) {
    // A "-0" would show up in traces and saved angles.
    Vec3 read = Quat::Euler(0, 360, 0).EulerAngles();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(std::signbit(read[i])) << "component " << i;
}

TEST(QuatEulerTest, UnnormalisedQuaternionReadsAsItsRotation) {
    Quat q = Quat::Euler(20, 40, 60);
    Quat scaled{q.x * 3, q.y * 3, q.z * 3, q.w * 3};
    EXPECT_TRUE(AnglesNear(scaled.EulerAngles(), {20, 40, 60}, 1e-3f));
}

}  // namespace
