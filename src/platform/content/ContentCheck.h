// The one channel for faults in content values. At load, a component's Validate hook checks the
// values it can check through a ContentCheck, which names the file, the object path and the
// field in the error; a value that only turns bad at run time is logged in one format.
#pragma once
#include <string>
#include <type_traits>

#include "platform/math/Vec3.h"

namespace platform {

class Component;

class ContentCheck {
public:
    ContentCheck(std::string file, std::string objectPath, std::string componentType)
        : file_(std::move(file)),
          objectPath_(std::move(objectPath)),
          type_(std::move(componentType)) {}

    // Each throws ContentError for the field "<type>.<field>" when the value is not as said.
    void Require(bool ok, const std::string& field, const std::string& message) const;
    // The same for a key of the component's object ("tag", "components").
    void RequireOfObject(bool ok, const std::string& key, const std::string& message) const;
    void Finite(const std::string& field, float value) const;
    void Finite(const std::string& field, const Vec3& value) const;
    void Positive(const std::string& field, float value) const;     // finite and above 0
    void NonNegative(const std::string& field, float value) const;  // finite and 0 or more
    // For float and int values; the limits take the value's type.
    template <class T>
    void InRange(const std::string& field, T value, std::type_identity_t<T> min,
                 std::type_identity_t<T> max) const;

private:
    std::string file_, objectPath_, type_;
};

template <>
void ContentCheck::InRange<float>(const std::string&, float, float, float) const;
template <>
void ContentCheck::InRange<int>(const std::string&, int, int, int) const;

// A content value found bad while running (e.g. a size that a scale made zero): logged as an
// error naming the component's type, its object and the field.
void LogContentFault(const Component& component, const std::string& field,
                     const std::string& message);

}  // namespace platform
