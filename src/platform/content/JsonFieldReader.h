// Reads one component's fields from its content object through the component's Bind, checking
// every value's type and resolving references within the build; any key the binding does not
// list is an error.
#pragma once
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "platform/content/BuildScope.h"
#include "platform/content/FieldBinder.h"

namespace platform {

class AssetStore;

class JsonFieldReader : public FieldBinder {
public:
    struct Context {
        std::string file;
        std::string objectPath;
        std::string componentType;
        SceneObject* holder = nullptr;
        const BuildScope* scope = nullptr;
        AssetStore* store = nullptr;
    };
    JsonFieldReader(const nlohmann::json& fields, Context context);

    void Field(const char* name, bool& v) override;
    void Field(const char* name, int& v) override;
    void Field(const char* name, float& v) override;
    void Field(const char* name, std::string& v) override;
    void Field(const char* name, Vec2& v) override;
    void Field(const char* name, Vec3& v) override;
    void Field(const char* name, Color& v) override;
    void Field(const char* name, Quat& v) override;
    void Field(const char* name, std::vector<float>& v) override;
    void Field(const char* name, std::vector<int>& v) override;
    void Field(const char* name, std::vector<std::string>& v) override;
    void Field(const char* name, std::vector<Vec3>& v) override;
    void Field(const char* name, std::vector<Color>& v) override;
    void Field(const char* name, std::vector<BoundOperation>& v) override;
    using FieldBinder::Field;

    // Throws for keys that no field took.
    void Finish() const;

    // Parsers shared with the object-level keys of the builder; throw std::invalid_argument.
    static Vec3 ParseVec3(const nlohmann::json& value);
    static float ParseFloat(const nlohmann::json& value);

protected:
    void RefField(const char* name, RefSlot& slot) override;
    void RefListField(const char* name, const RefSlot& prototype,
                      const std::function<void(std::size_t)>& resize,
                      const std::function<RefSlot(std::size_t)>& at) override;
    void AssetField(const char* name, const AssetSlot& slot) override;
    void AssetListField(const char* name, const std::function<void(std::size_t)>& resize,
                        const std::function<AssetSlot(std::size_t)>& at) override;
    void RecordListField(const char* name, const std::function<void(std::size_t)>& resize,
                         const std::function<void(std::size_t, FieldBinder&)>& bind) override;

private:
    const nlohmann::json* Take(const char* name);
    [[noreturn]] void Fail(const std::string& field, const std::string& message) const;
    template <class T, class Parse>
    void Read(const char* name, T& out, Parse parse);
    void ResolveRef(const std::string& field, const nlohmann::json& value, RefSlot& slot);
    SceneObject* ResolveObject(const std::string& field, const nlohmann::json& value);
    // The component named by "component", or nullptr when the reference names none.
    Component* ResolveComponent(const std::string& field, const nlohmann::json& value);

    const nlohmann::json& fields_;
    Context context_;
    std::set<std::string> taken_;
    bool isRecord_ = false;  // a record of a list, not a component: "type" is no key of its own
};

}  // namespace platform
