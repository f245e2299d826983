// Holds the mesh that the object's mesh renderer draws; a mesh built at run time is released
// with the object that shows it. Content may name a primitive shape instead ("primitive":
// "capsule", with a vertex "color"); objects of the same shape and colour share one mesh, so
// code that edits a mesh gives the filter its own first.
#pragma once
#include <memory>
#include <string>

#include "platform/content/ContentError.h"
#include "platform/content/FieldBinder.h"
#include "platform/core/Component.h"
#include "platform/render/Mesh.h"
#include "platform/render/Primitives.h"

namespace platform {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
    std::string primitive;
    Color color;

    void Bind(FieldBinder& b) override {
        b.Field("primitive", primitive);
        b.Field("color", color);
    }
    void OnContentLoaded() override {
        if (!primitive.empty() && !Primitives::IsShape(primitive))
            throw ContentError(
                "", Name(), "MeshFilter.primitive",
                "unknown primitive '" + primitive + "' (box, sphere, capsule, cylinder, plane)");
    }
    // The mesh, built from the primitive on first use; nullptr when there is neither.
    Mesh* GetMesh() {
        if (!mesh && !primitive.empty()) mesh = Primitives::Shared(primitive, color);
        return mesh.get();
    }
};

}  // namespace platform
