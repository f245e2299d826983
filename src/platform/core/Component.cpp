/*
 * Reaches transform, world and name through owner_, so a component must be attached before these
 * are called.
 */
#include "platform/core/Component.h"

#include "platform/core/World.h"

namespace platform {

Transform& Component::GetTransform() const { return owner_->GetTransform(); }
World& Component::GetWorld() const { return owner_->GetWorld(); }
const std::string& Component::Name() const { return owner_->Name(); }

}  // namespace platform
