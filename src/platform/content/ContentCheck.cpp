/*
 * Turns a failed test of a content value into a ContentError that says where the value stands. The
 * numeric checks all end in Require, which puts the component type before the field, while
 * RequireOfObject names a key of the object itself. LogContentFault serves values found bad later:
 * it writes to the log and returns, so the caller has to carry on without a good value.
 */
#include "platform/content/ContentCheck.h"

#include <cmath>
#include <typeindex>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentError.h"
#include "platform/core/Component.h"
#include "platform/io/Log.h"

namespace platform {
namespace {
// to_string gives six decimals, so trailing zeros go first and then a bare point: 0.500000 becomes
// 0.5 and 2.000000 becomes 2. The zeros of 100 are kept, because stripping stops at the point.
std::string Number(float value) {
    std::string text = std::to_string(value);
    while (text.size() > 1 && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
}  // namespace

void ContentCheck::Require(bool ok, const std::string& field, const std::string& message) const {
    if (!ok) throw ContentError(file_, objectPath_, type_ + "." + field, message);
}

void ContentCheck::RequireOfObject(bool ok, const std::string& key,
                                   const std::string& message) const {
    if (!ok) throw ContentError(file_, objectPath_, key, message);
}

void ContentCheck::Finite(const std::string& field, float value) const {
    Require(std::isfinite(value), field, "must be a finite number");
}

void ContentCheck::Finite(const std::string& field, const Vec3& value) const {
    Require(std::isfinite(value.x) && std::isfinite(value.y) && std::isfinite(value.z), field,
            "must hold finite numbers");
}

void ContentCheck::Positive(const std::string& field, float value) const {
    // A NaN fails the comparison anyway; isfinite is what refuses infinity.
    Require(std::isfinite(value) && value > 0, field, "must be positive");
}

void ContentCheck::NonNegative(const std::string& field, float value) const {
    Require(std::isfinite(value) && value >= 0, field, "must not be negative");
}

// Both limits are allowed values. Only float and int have a definition, so another type compiles
// but does not link.
template <>
void ContentCheck::InRange<float>(const std::string& field, float value, float min,
                                  float max) const {
    Require(std::isfinite(value) && value >= min && value <= max, field,
            "must be from " + Number(min) + " to " + Number(max));
}

template <>
void ContentCheck::InRange<int>(const std::string& field, int value, int min, int max) const {
    Require(value >= min && value <= max, field,
            "must be from " + std::to_string(min) + " to " + std::to_string(max));
}

void LogContentFault(const Component& component, const std::string& field,
                     const std::string& message) {
    // typeid of a reference to a polymorphic object gives its actual class, so the log names the
    // derived component.
    Log::Error(ComponentRegistry::Global().NameOf(std::type_index(typeid(component))) + " on '" +
               component.Name() + "': field '" + field + "' " + message);
}

}  // namespace platform
