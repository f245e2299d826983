// Content that a component cannot work without, checked once its build has bound every field.
#pragma once
#include <string>

#include "platform/core/Component.h"

// Throws platform::ContentError naming the component's object (its path from the root of its
// tree) and the field.
[[noreturn]] void ThrowMissingContent(const platform::Component& component,
                                      const std::string& field, const std::string& message);
