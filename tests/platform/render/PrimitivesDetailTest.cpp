// The round shapes' coarser versions: each has fewer triangles than the one before it, and its
// surface strays from the true shape by no more than the error it names.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Primitives.h"

using namespace platform;

namespace {
// How far a triangle's centre lies inside the shape's true surface (a sphere of radius 0.5, or
// a capsule around the Y segment from -0.5 to 0.5).
float Shortfall(const std::string& shape, const Mesh& mesh, std::size_t t) {
    const auto& v = mesh.vertices;
    Vec3 c = (v[mesh.triangles[t]] + v[mesh.triangles[t + 1]] + v[mesh.triangles[t + 2]]) / 3.0f;
    if (shape == "capsule") c.y = c.y - std::clamp(c.y, -0.5f, 0.5f);
    return 0.5f - c.Length();
}

TEST(PrimitivesDetail, RoundShapesGetCoarserVersionsWhoseErrorBoundsTheirSurface) {
    for (const std::string shape : {"sphere", "capsule"}) {
        auto full = Primitives::Shared(shape, Color{0.3f, 0.4f, 0.5f, 1});
        ASSERT_GE(full->details.size(), 2u) << shape;
        EXPECT_EQ(full->detailsVersion, full->Version());
        std::size_t triangles = full->triangles.size();
        float error = 0;
        for (const Mesh::Detail& d : full->details) {
            EXPECT_LT(d.mesh->triangles.size(), triangles) << shape;
            EXPECT_GT(d.error, error) << shape;
            triangles = d.mesh->triangles.size();
            error = d.error;
            float worst = 0;
            for (std::size_t t = 0; t + 2 < d.mesh->triangles.size(); t += 3)
                worst = std::max(worst, Shortfall(shape, *d.mesh, t));
            EXPECT_LE(worst, d.error) << shape << " of " << d.mesh->triangles.size() / 3;
            EXPECT_GT(worst, d.error / 2) << "an error far above the real one wastes detail";
            EXPECT_EQ(d.mesh->colors.front(), full->colors.front());
        }
    }
}

TEST(PrimitivesDetail, BoxesAndMeshesBuiltOnTheirOwnHaveNone) {
    EXPECT_TRUE(Primitives::Shared("box", Color::White())->details.empty());
    EXPECT_TRUE(Primitives::Sphere()->details.empty());
}
}  // namespace
