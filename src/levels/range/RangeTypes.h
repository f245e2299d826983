// The aiming range's component types under the names its template uses.
#pragma once

namespace platform {
class ComponentRegistry;
}

namespace AimingRange {

void RegisterTypes(platform::ComponentRegistry& registry);

}  // namespace AimingRange
