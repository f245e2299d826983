/*
 * Walks a path from one object to another, one part at a time, within the objects of a single
 * build. The result is null with why filled in, or an object with why untouched.
 */
#include "platform/content/BuildScope.h"

#include <algorithm>

namespace platform {

// In a scene, "../Sibling/Child" from a root goes to null, then finds Sibling among the roots,
// then Child below it. An empty path yields the starting object.
SceneObject* BuildScope::Resolve(SceneObject& from, std::string_view path, std::string& why) const {
    SceneObject* node = &from;  // nullptr stands for the scene level above the roots
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!node) {
                why = "goes above the top of the file";
                return nullptr;
            }
            bool isRoot = std::find(roots.begin(), roots.end(), node) != roots.end();
            if (isRoot && !isScene) {
                why = "goes above the root of the template";
                return nullptr;
            }
            // Every object that is not a root must have a parent here, so from has to lie at or
            // below one of the roots.
            node = isRoot ? nullptr : &node->GetTransform().Parent()->Owner();
            continue;
        }
        SceneObject* next = nullptr;
        if (node) {
            if (Transform* t = node->GetTransform().Find(part)) next = &t->Owner();
        } else {
            for (SceneObject* root : roots)
                if (root->Name() == part) {
                    next = root;
                    break;
                }
        }
        if (!next) {
            why = "has no object named '" + std::string(part) + "'";
            return nullptr;
        }
        node = next;
    }
    if (!node) why = "names the scene itself, not an object";
    return node;
}

}  // namespace platform
