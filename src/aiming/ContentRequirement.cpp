/*
 * Turns a failed content check into an exception that says where in the object tree the fault
 * lies.
 */
#include "aiming/ContentRequirement.h"

#include "platform/content/ContentError.h"
#include "platform/core/SceneObject.h"

void ThrowMissingContent(const platform::Component& component, const std::string& field,
                         const std::string& message) {
    // Built from the object upwards by prepending: a Knob under Base under Canvas gives
    // "Canvas/Base/Knob".
    std::string path = component.Owner().Name();
    for (const platform::Transform* t = component.GetTransform().Parent(); t; t = t->Parent())
        path = t->Owner().Name() + "/" + path;
    throw platform::ContentError("", path, field, message);
}
