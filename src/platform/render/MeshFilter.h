// Holds the mesh that the object's mesh renderer draws; a mesh built at run time is released
// with the object that shows it.
#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace platform {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace platform
