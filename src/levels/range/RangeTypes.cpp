/*
 * Enters the range's single component in the registry under its class name.
 */
#include "levels/range/RangeTypes.h"

#include "levels/range/AimingRange.h"
#include "platform/content/ComponentRegistry.h"

namespace AimingRange {

void RegisterTypes(platform::ComponentRegistry& registry) {
    registry.Add<AimingRange>("AimingRange");
}

}  // namespace AimingRange
