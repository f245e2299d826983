// Holds the mesh that the object's mesh renderer draws; a mesh built at run time is released
// with the object that shows it. Content may name a primitive shape instead ("primitive":
// "capsule", with a vertex "color"; the sized shapes with their "size" and "round":
// {"primitive": "limb", "size": [0.06, 0.05, 0.28]}); objects of the same shape and size share
// one white mesh, drawn in the filter's colour, so code that edits a mesh gives the filter its
// own first.
#pragma once
#include <memory>
#include <string>

#include "platform/content/ContentError.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"
#include "platform/render/SizedShapes.h"

namespace platform {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::string primitive;
    Color color;
    Vec3 size;
    float round = 0;

    void Bind(FieldBinder& b) override {
        b.Field("primitive", primitive);
        b.Field("color", color);
        b.Field("size", size);
        b.Field("round", round);
    }
    void OnContentLoaded() override {
        if (!primitive.empty() && !Primitives::IsShape(primitive))
            throw ContentError(
                "", Name(), "MeshFilter.primitive",
                "unknown primitive '" + primitive +
                    "' (box, sphere, capsule, cylinder, plane, roundedBox, limb, arc)");
        if (std::string wrong = SizedShapes::Check(primitive, size, round); !wrong.empty())
            throw ContentError("", Name(), "MeshFilter.size", wrong);
    }
    // The mesh, built from the primitive on first use; nullptr when there is neither.
    Mesh* GetMesh() {
        if (!mesh && !primitive.empty())
            mesh = Primitives::Shared(primitive, Color::White(), size, round);
        return mesh.get();
    }
    // What the mesh's own colours are drawn times: the colour of a primitive, else white.
    Color Tint() const { return primitive.empty() ? Color::White() : color; }
};

}  // namespace platform
