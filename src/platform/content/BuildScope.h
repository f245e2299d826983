// The objects made by one build (a template instance or a scene), within which references of
// the form {"ref": "../Sibling/Child"} are resolved.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/SceneObject.h"

namespace platform {

struct BuildScope {
    std::vector<SceneObject*> roots;
    bool isScene = false;  // ".." from a root reaches the other roots of the scene

    // nullptr with a reason when the path leads nowhere.
    SceneObject* Resolve(SceneObject& from, std::string_view path, std::string& why) const;
};

}  // namespace platform
