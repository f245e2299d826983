// Matrices agree with the quaternion and vector maths, invert, and project into OpenGL clip space.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/math/Mat4.h"
#include "platform/math/MathAssertions.h"

using platform::Mat4;
using platform::Near;
using platform::Quat;
using platform::Vec3;

namespace {

::testing::AssertionResult NearIdentity(const Mat4& m, float eps) {
    // Stops at the first entry that is off by more than eps and reports its row, column and value.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (std::abs(m.At(r, c) - (r == c ? 1.0f : 0.0f)) > eps)
                return ::testing::AssertionFailure()
                       << "entry (" << r << ", " << c << ") is " << m.At(r, c);
    return ::testing::AssertionSuccess();
}

// One position, rotation in degrees and scale, from which the tests build a matrix.
struct Pose {
    Vec3 position;
    Vec3 euler;
    Vec3 scale;
};

// From the identity through a single turn to uneven scales; the pitch of 89.9 degrees is close to
// straight up or down, where Euler angles become delicate.
const Pose kPoses[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
    {{-4, 0.5f, 10}, {30, -45, 60}, {2, 0.5f, 3}},
    {{10, -20, 7}, {89.9f, 200, -10}, {0.1f, 5, 1}},
    {{0, 1, 0}, {-60, 0, 180}, {-1, 1, 1}},  // a mirroring scale
};

TEST(Mat4Test, TrsScalesThenRotatesThenTranslates) {
    const Vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 3}, {-7, 4, 1}};
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(::testing::PrintToString(p.euler));
        Quat q = Quat::Euler(p.euler);
        Mat4 m = Mat4::TRS(p.position, q, p.scale);
        for (const Vec3& v : points) {
            // The expected point is worked out without any matrix, so an error in the matrix code
            // cannot cancel itself out.
            Vec3 expected = p.position + q * Vec3::Scale(p.scale, v);
            EXPECT_TRUE(Near(m.MultiplyPoint3x4(v), expected, 1e-4f));
            EXPECT_TRUE(Near(m.MultiplyPoint(v), expected, 1e-4f));
            // A vector is a direction: it is scaled and rotated, but the position is not added.
            EXPECT_TRUE(Near(m.MultiplyVector(v), q * Vec3::Scale(p.scale, v), 1e-4f));
        }
        // The rightmost factor acts first, so this product scales, then rotates, then translates.
        Mat4 composed = Mat4::Translation(p.position) * Mat4::Rotation(q) * Mat4::Scale(p.scale);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(composed.m[i], m.m[i], 1e-4f) << "entry " << i;
    }
}

TEST(Mat4Test, IsStoredColumnMajorForUpload) {
    Mat4 t = Mat4::Translation({4, 5, 6});
    // Entry (row, column) is m[column * 4 + row], so the translation in column 3 fills m[12] to
    // m[14]. OpenGL reads matrices in this order.
    EXPECT_EQ(t.m[12], 4);
    EXPECT_EQ(t.m[13], 5);
    EXPECT_EQ(t.m[14], 6);
    EXPECT_EQ(t.At(0, 3), 4);
    EXPECT_EQ(t.Column(3).w, 1);
}

TEST(Mat4Test, InverseTimesMatrixIsIdentity) {
    for (const Pose& p : kPoses) {
        SCOPED_TRACE(::testing::PrintToString(p.euler));
        Mat4 m = Mat4::TRS(p.position, Quat::Euler(p.euler), p.scale);
        EXPECT_TRUE(NearIdentity(m.Inverse() * m, 1e-4f));
        // Both products are checked, so the inverse has to hold from either side.
        EXPECT_TRUE(NearIdentity(m * m.Inverse(), 1e-4f));
    }
    // Not affine: the inverse must use the bottom row too.
    Mat4 proj = Mat4::Perspective(60, 1.5f, 0.3f, 100) *
                Mat4::TRS({1, 2, 3}, Quat::Euler(10, 20, 30), {1, 1, 1});
    EXPECT_TRUE(NearIdentity(proj.Inverse() * proj, 1e-4f));
    // Every entry non-zero, so that every cofactor counts.
    Mat4 dense{{2, -1, 0.5f, 3, 1, 4, -2, 0.25f, -3, 0.5f, 5, 1, 0.75f, 2, -1, 6}};
    EXPECT_TRUE(NearIdentity(dense.Inverse() * dense, 1e-5f));
    EXPECT_TRUE(NearIdentity(dense * dense.Inverse(), 1e-5f));
}

TEST(Mat4Test, InverseOfASingularMatrixIsZero) {
    // A scale of 0 in y flattens space onto a plane; the determinant is 0 and no inverse exists.
    Mat4 flat = Mat4::TRS({1, 2, 3}, Quat::Euler(0, 30, 0), {1, 0, 1});
    EXPECT_EQ(flat.Inverse(), Mat4{});
}

TEST(Mat4Test, TransposeOfARotationIsItsInverse) {
    Mat4 r = Mat4::Rotation(Quat::Euler(25, -70, 140));
    // The axes of a rotation are perpendicular and of length 1, so swapping rows and columns
    // undoes it. This would not hold with a scale.
    EXPECT_TRUE(NearIdentity(r.Transpose() * r, 1e-5f));
    EXPECT_EQ(r.Transpose().At(0, 2), r.At(2, 0));
}

// A point before projection and the same point in the clip cube, after the division by w.
struct Projected {
    Vec3 eye;  // right-handed eye space, looking down -Z
    Vec3 ndc;
};

TEST(Mat4Test, PerspectiveMapsTheFrustumOntoTheClipCube) {
    const float fovY = 60, aspect = 2, zNear = 0.5f, zFar = 50;
    // Half the height of the view at distance 1, tan 30° = 0.577. It grows in proportion to
    // distance, so the frustum's corners below are this times zNear or zFar, and x also takes the
    // aspect.
    const float halfH = std::tan(fovY / 2 * platform::Mathf::Deg2Rad);
    // The last depth follows from (zFar + zNear) / (zFar - zNear) - 2 * zFar * zNear / ((zFar -
    // zNear) * 5) = 1.0202 - 0.2020 = 0.8182, so a point at a tenth of the far distance already
    // lies close to the far end.
    const Projected cases[] = {
        {{0, 0, -zNear}, {0, 0, -1}},
        {{0, 0, -zFar}, {0, 0, 1}},
        {{zNear * halfH * aspect, zNear * halfH, -zNear}, {1, 1, -1}},
        {{-zFar * halfH * aspect, -zFar * halfH, -zFar}, {-1, -1, 1}},
        {{0, 5 * halfH, -5}, {0, 1, 0.8181818f}},  // depth is not linear
    };
    Mat4 p = Mat4::Perspective(fovY, aspect, zNear, zFar);
    for (const Projected& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.eye));
        EXPECT_TRUE(Near(p.MultiplyPoint(c.eye), c.ndc, 1e-4f));
    }
}

TEST(Mat4Test, OrthographicMapsTheBoxOntoTheClipCube) {
    // The arguments are left, right, bottom, top, near and far. Near and far are distances along
    // -Z, so the box runs from z = -1 to z = -11 and its middle is (1, 1, -6).
    Mat4 o = Mat4::Orthographic(-4, 6, -1, 3, 1, 11);
    const Projected cases[] = {
        {{-4, -1, -1}, {-1, -1, -1}},
        {{6, 3, -11}, {1, 1, 1}},
        {{1, 1, -6}, {0, 0, 0}},
    };
    for (const Projected& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.eye));
        EXPECT_TRUE(Near(o.MultiplyPoint(c.eye), c.ndc, 1e-5f));
    }
}

}  // namespace
