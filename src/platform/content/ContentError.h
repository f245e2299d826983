// A content file that cannot be used: names the file, the object path and the field.
#pragma once
#include <stdexcept>
#include <string>

namespace platform {

// Keeps the four parts beside the finished text, so a catcher can read one without taking what()
// apart.
class ContentError : public std::runtime_error {
public:
    // The base is initialised first, so Format reads the strings before the members move them
    // away.
    ContentError(std::string file, std::string objectPath, std::string field, std::string message)
        : std::runtime_error(Format(file, objectPath, field, message)),
          file_(std::move(file)),
          objectPath_(std::move(objectPath)),
          field_(std::move(field)),
          message_(std::move(message)) {}

    const std::string& File() const { return file_; }
    const std::string& ObjectPath() const { return objectPath_; }
    const std::string& Field() const { return field_; }
    const std::string& Message() const { return message_; }

private:
    // Gives, for example, "a.json: object 'Door': field 'Lamp.size': must be positive"; an empty
    // path or field drops its part. Static, as it runs before the members exist.
    static std::string Format(const std::string& file, const std::string& objectPath,
                              const std::string& field, const std::string& message) {
        std::string text = file;
        if (!objectPath.empty()) text += ": object '" + objectPath + "'";
        if (!field.empty()) text += ": field '" + field + "'";
        return text + ": " + message;
    }
    std::string file_, objectPath_, field_, message_;
};

}  // namespace platform
