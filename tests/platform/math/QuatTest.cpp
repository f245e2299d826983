// Composition, look and from-to rotations, interpolation and angles between rotations.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/MathAssertions.h"
#include "platform/math/Quat.h"

using platform::AnglesNear;
using platform::Near;
using platform::Quat;
using platform::SameRotation;
using platform::Vec3;

namespace {

// A turn about the vertical alone, so the angle between two of these can be checked by subtracting
// their degrees.
Quat Yaw(float degrees) { return Quat::Euler(0, degrees, 0); }
// The other quaternion for the same rotation: q and -q move each vector alike, so code that
// measures or blends rotations must not depend on the sign.
Quat Negated(const Quat& q) { return {-q.x, -q.y, -q.z, -q.w}; }
float Length(const Quat& q) { return std::sqrt(Quat::Dot(q, q)); }

TEST(QuatTest, ProductAppliesTheRightFactorFirst) {
    Quat yaw = Yaw(90), pitch = Quat::Euler(90, 0, 0);
    // Pitch first: forward goes down and the yaw leaves it there.
    EXPECT_TRUE(Near((yaw * pitch) * Vec3::Forward(), Vec3::Down(), 1e-6f));
    // Yaw first: forward goes right, onto the pitch axis.
    EXPECT_TRUE(Near((pitch * yaw) * Vec3::Forward(), Vec3::Right(), 1e-6f));
    // A vector off the axes, so that each component of the product takes part. Composing first and
    // applying in turn must agree.
    Vec3 v{0.3f, -2, 5};
    EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v), 1e-5f));
}

TEST(QuatTest, InverseUndoesTheRotation) {
    Quat q = Quat::Euler(35, -120, 70);
    Vec3 v{1, 2, 3};
    EXPECT_TRUE(Near(q.Inverse() * (q * v), v, 1e-5f));
    EXPECT_TRUE(SameRotation(q * q.Inverse(), Quat::Identity()));
    // At twice unit length the conjugate alone is no longer the inverse, so this covers input that
    // has not been normalised.
    Quat scaled{q.x * 2, q.y * 2, q.z * 2, q.w * 2};
    EXPECT_TRUE(SameRotation(scaled * scaled.Inverse(), Quat::Identity()));
}

TEST(QuatTest, AngleAxisWithZeroAxisIsIdentity) {
    // A zero axis gives no direction to turn about, so the angle is ignored. The line after shows
    // that the length of any other axis does not matter: {0, 5, 0} turns like Up.
    EXPECT_EQ(Quat::AngleAxis(45, Vec3::Zero()), Quat::Identity());
    EXPECT_TRUE(Near(Quat::AngleAxis(90, {0, 5, 0}) * Vec3::Forward(), Vec3::Right(), 1e-6f));
}

TEST(QuatTest, NormalizedGivesUnitLengthAndZeroGivesIdentity) {
    EXPECT_NEAR(Length(Quat{1, 2, 3, 4}.Normalized()), 1.0f, 1e-6f);
    // Zero length cannot be divided by, so identity stands in. The extra parentheses keep the
    // macro from splitting its arguments at the commas inside the braces.
    EXPECT_EQ((Quat{0, 0, 0, 0}.Normalized()), Quat::Identity());
}

// The forward vector need not have unit length; the test normalises it before comparing.
struct Look {
    Vec3 forward;
    Vec3 euler;  // as read back
};

TEST(QuatTest, LookRotationFacesEachDirectionUprightAndReadsAsExpected) {
    // {1, 1, 1} rises 1 over a level distance of sqrt(2), about 35.26 degrees. Looking up is
    // negative pitch, so it reads back as 360 - 35.26 = 324.74.
    const float diagonalPitch = -std::atan(1 / std::sqrt(2.0f)) * platform::Mathf::Rad2Deg;
    const Look looks[] = {
        {Vec3::Forward(), {0, 0, 0}}, {Vec3::Right(), {0, 90, 0}},
        {Vec3::Back(), {0, 180, 0}},  {Vec3::Left(), {0, 270, 0}},
        {Vec3::Up(), {270, 0, 0}},  // looking up is a negative pitch
        {Vec3::Down(), {90, 0, 0}},   {{1, 1, 1}, {360 + diagonalPitch, 45, 0}},
        {{0, -3, -3}, {45, 180, 0}},
    };
    for (const Look& l : looks) {
        SCOPED_TRACE(::testing::PrintToString(l.forward));
        Quat q = Quat::LookRotation(l.forward);
        EXPECT_NEAR(Length(q), 1.0f, 1e-6f);
        EXPECT_TRUE(Near(q * Vec3::Forward(), l.forward.Normalized(), 1e-6f));
        // Upright: no roll, so right stays level and up leans towards the sky.
        EXPECT_NEAR((q * Vec3::Right()).y, 0.0f, 1e-6f);
        // Looking straight up or down, the up vector lies level and its y is 0, which rounding may
        // push just below; hence the small negative bound.
        EXPECT_GE((q * Vec3::Up()).y, -1e-6f);
        EXPECT_TRUE(AnglesNear(q.EulerAngles(), l.euler, 1e-3f));
    }
}

TEST(QuatTest, LookRotationKeepsUpAsNearTheGivenUpAsPossible) {
    struct Case {
        Vec3 forward, up, expectedUp;
    };
    // In the first five rows up is already square to forward and must be met exactly. In the last
    // two only the part across forward counts: {0, 1, 1} less its forward part {0, 0, 1} leaves
    // {0, 1, 0}.
    const Case cases[] = {
        {Vec3::Forward(), Vec3::Right(), Vec3::Right()},
        {Vec3::Forward(), Vec3::Down(), Vec3::Down()},  // upside down
        {Vec3::Back(), Vec3::Down(), Vec3::Down()},
        {Vec3::Right(), Vec3::Back(), Vec3::Back()},
        {Vec3::Up(), Vec3::Back(), Vec3::Back()},
        // An up that leans along forward is straightened, not followed.
        {Vec3::Forward(), {0, 1, 1}, Vec3::Up()},
        {Vec3::Left(), {1, 1, 0}, Vec3::Up()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.forward) + " up " + ::testing::PrintToString(c.up));
        Quat q = Quat::LookRotation(c.forward, c.up);
        EXPECT_NEAR(Length(q), 1.0f, 1e-6f);
        EXPECT_TRUE(Near(q * Vec3::Forward(), c.forward, 1e-6f));
        EXPECT_TRUE(Near(q * Vec3::Up(), c.expectedUp, 1e-6f));
    }
}

TEST(QuatTest, LookRotationHoldsForDirectionsAllRoundTheSphere) {
    const Vec3 ups[] = {Vec3::Up(), Vec3::Down(), Vec3::Right(), {0.3f, -1, 0.2f}};
    for (const Vec3& up : ups)
        for (float lat = -80; lat <= 80; lat += 20)
            for (float lon = 0; lon < 360; lon += 30) {
                // Latitude is measured from the level and longitude from forward towards right, so
                // latitude 0 and longitude 90 give Vec3::Right(). The vector built from them has
                // unit length, which the projection below relies on.
                float la = lat * platform::Mathf::Deg2Rad, lo = lon * platform::Mathf::Deg2Rad;
                Vec3 f{std::cos(la) * std::sin(lo), std::sin(la), std::cos(la) * std::cos(lo)};
                // Close to parallel, the part of up across forward is short (about 0.09 of its
                // length at 5 degrees), and normalising it magnifies rounding errors. The parallel
                // case itself has its own test.
                if (Vec3::Angle(f, up) < 5 || Vec3::Angle(f, up) > 175) continue;
                // Gram-Schmidt: the part of up across forward.
                Vec3 expectedUp = (up - f * Vec3::Dot(up, f)).Normalized();
                SCOPED_TRACE(::testing::PrintToString(f) + " up " + ::testing::PrintToString(up));
                Quat q = Quat::LookRotation(f, up);
                EXPECT_NEAR(Length(q), 1.0f, 1e-6f);
                EXPECT_TRUE(Near(q * Vec3::Forward(), f, 1e-5f));
                EXPECT_TRUE(Near(q * Vec3::Up(), expectedUp, 1e-5f));
            }
}

TEST(QuatTest, LookRotationDegenerateInputsStillGiveAValidRotation) {
    EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
    struct Case {
        Vec3 forward, up;
    };
    // Up is parallel to forward, or zero, so their cross product vanishes and gives no side axis.
    // One row uses lengths other than 1, as parallel input must be recognised whatever its scale.
    const Case cases[] = {{Vec3::Up(), Vec3::Up()},
                          {Vec3::Down(), Vec3::Up()},
                          {{0, 2, 0}, {0, 0.5f, 0}},
                          {Vec3::Right(), Vec3::Left()},
                          {{1, 2, 3}, Vec3::Zero()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.forward));
        // No up is expected here, since the input does not determine the roll. The rotation must
        // still have unit length and face forward, which a division by the zero cross product
        // would spoil with NaN.
        Quat q = Quat::LookRotation(c.forward, c.up);
        EXPECT_NEAR(Length(q), 1.0f, 1e-6f);
        EXPECT_TRUE(Near(q * Vec3::Forward(), c.forward.Normalized(), 1e-6f));
    }
}

TEST(QuatTest, FromToRotationTakesOneDirectionOntoTheOther) {
    struct Case {
        Vec3 from, to;
    };
    // For opposite directions the cross product is zero although half a turn is needed, so an axis
    // across them has to be chosen. {0, 0, 4} to {0, 0, 1} is the reverse case: no turn at all, as
    // only direction counts.
    const Case cases[] = {
        {Vec3::Forward(), Vec3::Right()}, {{1, 2, 3}, {-3, 0.5f, 2}}, {{0, 0, 4}, {0, 0, 1}},
        {Vec3::Forward(), Vec3::Back()},  {Vec3::Up(), Vec3::Down()}, {Vec3::Right(), Vec3::Left()},
        {{1, 1, 0}, {-1, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.from) + " -> " + ::testing::PrintToString(c.to));
        Quat q = Quat::FromToRotation(c.from, c.to);
        EXPECT_NEAR(Length(q), 1.0f, 1e-6f);
        // A rotation keeps lengths, so both sides are normalised before they are compared.
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized(), 1e-5f));
    }
    // Turning round from forward to back is a yaw, not a somersault.
    EXPECT_TRUE(
        Near(Quat::FromToRotation(Vec3::Forward(), Vec3::Back()) * Vec3::Up(), Vec3::Up(), 1e-6f));
    EXPECT_EQ(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity());
}

TEST(QuatTest, AngleBetweenRotations) {
    struct Case {
        Quat a, b;
        float degrees;
    };
    // The angle is twice the arc cosine of the absolute dot product; without the absolute value,
    // the negated row would read 360. In the last row the dot is cos 45 * cos 45 = 0.5, giving 2 *
    // 60 = 120. For 0.01 degrees the cosine rounds to 1 in a float, so an arc cosine alone would
    // read 0.
    const Case cases[] = {
        {Quat::Identity(), Yaw(90), 90},
        {Yaw(10), Yaw(350), 20},
        {Yaw(0), Yaw(180), 180},
        {Yaw(30), Negated(Yaw(30)), 0},  // the same rotation
        {Yaw(30), Yaw(30.01f), 0.01f},   // small angles stay exact
        {Quat::Euler(90, 0, 0), Quat::Euler(0, 0, 90), 120},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Quat::Angle(c.a, c.b), c.degrees, 1e-3f);
        // The angle has no sign, so swapping the arguments must not change it.
        EXPECT_NEAR(Quat::Angle(c.b, c.a), c.degrees, 1e-3f);
    }
}

TEST(QuatTest, SlerpEndpointsMidpointAndClamping) {
    Quat a = Yaw(0), b = Yaw(90);
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0), a));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 1), b));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 0.5f), Yaw(45)));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, -1), a));
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, b, 2), b));
    // Beyond the endpoints the same turn goes on: factor 2 gives 2 * 90 = 180 degrees, and -0.5
    // gives -45.
    EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, b, 2), Yaw(180)));
    EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, b, -0.5f), Yaw(-45)));
}

TEST(QuatTest, SlerpTurnsAtAConstantRateTheShortWay) {
    Quat a = Quat::Euler(10, 20, 30), b = Quat::Euler(-50, 130, -20);
    // The whole angle is the yardstick: at factor t the result must lie t of it from a and the
    // rest from b. Both checks together put it on the shortest path, not merely at the right
    // distance from a.
    float total = Quat::Angle(a, b);
    for (float t : {0.1f, 0.25f, 0.5f, 0.9f}) {
        SCOPED_TRACE(t);
        Quat s = Quat::Slerp(a, b, t);
        EXPECT_NEAR(Length(s), 1.0f, 1e-6f);
        EXPECT_NEAR(Quat::Angle(a, s), t * total, 1e-2f);
        EXPECT_NEAR(Quat::Angle(s, b), (1 - t) * total, 1e-2f);
        // -b is the same rotation as b and must give the same path.
        EXPECT_TRUE(SameRotation(Quat::Slerp(a, Negated(b), t), s));
    }
    // Yaw 350 is 20 degrees from yaw 10; halfway is yaw 0, not yaw 180.
    EXPECT_TRUE(SameRotation(Quat::Slerp(Yaw(10), Yaw(350), 0.5f), Yaw(0)));
    // Nearly equal and equal rotations still interpolate.
    EXPECT_TRUE(SameRotation(Quat::Slerp(Yaw(0), Yaw(1), 0.5f), Yaw(0.5f), 1e-6f));
    // Between equal rotations the angle is 0, and the usual slerp weights would divide by its
    // sine.
    EXPECT_TRUE(SameRotation(Quat::Slerp(a, a, 0.5f), a));
    // Opposite signs but the same rotation: there is no way to go, so even a factor of 2 stays at
    // a.
    EXPECT_TRUE(SameRotation(Quat::SlerpUnclamped(a, Negated(a), 2), a));
}

TEST(QuatTest, LerpIsNormalisedClampedAndTakesTheShortWay) {
    Quat a = Yaw(0), b = Yaw(90);
    // Blending the components alone shortens the quaternion: halfway between yaw 0 and yaw 90 its
    // length is cos 22.5, about 0.92. Hence the check for unit length.
    Quat mid = Quat::Lerp(a, b, 0.5f);
    EXPECT_NEAR(Length(mid), 1.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(mid, Yaw(45)));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, 3), b));
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, b, -3), a));
    // The dot product with the negated end is below zero, so one sign has to be flipped before
    // blending. Left as it is, the midpoint would be yaw -135, half of the long way round.
    EXPECT_TRUE(SameRotation(Quat::Lerp(a, Negated(b), 0.5f), Yaw(45)));
}

TEST(QuatTest, RotateTowardsStepsByAtMostTheGivenAngle) {
    Quat from = Yaw(0), to = Quat::Euler(40, 90, 0);
    // About 96.7 degrees, so a step of 10 falls well short of the target. Checking the distance to
    // both ends shows that the step is the right size and goes the right way.
    float total = Quat::Angle(from, to);
    Quat step = Quat::RotateTowards(from, to, 10);
    EXPECT_NEAR(Quat::Angle(from, step), 10, 1e-3f);
    EXPECT_NEAR(Quat::Angle(step, to), total - 10, 1e-3f);
    // Within reach it arrives exactly, without overshooting.
    EXPECT_EQ(Quat::RotateTowards(from, to, total + 1), to);
    // Nothing is left to turn, so the step cannot be taken as a fraction of the remaining angle.
    EXPECT_EQ(Quat::RotateTowards(to, to, 5), to);
}

TEST(QuatTest, ApproxEqualTreatsNegatedQuaternionAsTheSame) {
    Quat q = Quat::Euler(10, 20, 30);
    EXPECT_TRUE(Quat::ApproxEqual(q, Negated(q)));
    EXPECT_TRUE(Quat::ApproxEqual(q, Quat{q.x + 1e-6f, q.y, q.z, q.w}));
    // A tenth of a degree must still count as a difference, so the tolerance has to stay tighter
    // than that.
    EXPECT_FALSE(Quat::ApproxEqual(q, Quat::Euler(10, 20, 30.1f)));
    // Unlike ApproxEqual, == tells the two signs apart, so it does not serve as a test for the
    // same rotation.
    EXPECT_FALSE(q == Negated(q));
}

}  // namespace
