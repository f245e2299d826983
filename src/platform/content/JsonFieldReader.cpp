/*
 * Fills a component's fields from its JSON object as the component's binding asks for them by
 * name. A key asked for goes through Take, which looks it up and notes it as known, and then
 * through a parser or a reference or asset lookup that writes the field; an absent key leaves the
 * field as it was. Parsers throw std::invalid_argument without knowing where they are, and Read
 * turns that into a ContentError with file, object and field. References resolve through the
 * scope, so the objects they name must exist before binding. Finish runs last and reports keys
 * that were not asked for.
 */
#include "platform/content/JsonFieldReader.h"

#include <cmath>
#include <stdexcept>

#include "platform/content/AssetStore.h"
#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentError.h"

namespace platform {
namespace {
using nlohmann::json;

// A number written as 2.0 is stored as a float and refused, although it is whole. At the edges,
// 2147483647 passes, 2147483648 is refused by the unsigned check and -2147483649 by the signed
// one.
int ParseInt(const json& v) {
    if (!v.is_number_integer()) throw std::invalid_argument("expected a whole number");
    // Read as signed, a number above the signed range would wrap into it.
    if (v.is_number_unsigned() && v.get<unsigned long long>() > INT32_MAX)
        throw std::invalid_argument("number out of range");
    auto wide = v.get<long long>();
    if (wide < INT32_MIN || wide > INT32_MAX) throw std::invalid_argument("number out of range");
    return static_cast<int>(wide);
}
std::string ParseString(const json& v) {
    if (!v.is_string()) throw std::invalid_argument("expected a text");
    return v.get<std::string>();
}
// Both bounds are inclusive, and equal bounds ask for an exact count. Callers index the result
// without a check of their own, so minCount is what makes n[0] to n[minCount - 1] valid for them.
std::vector<float> ParseNumbers(const json& v, std::size_t minCount, std::size_t maxCount) {
    if (!v.is_array() || v.size() < minCount || v.size() > maxCount)
        throw std::invalid_argument(
            minCount == maxCount ? "expected an array of " + std::to_string(minCount) + " numbers"
                                 : "expected an array of " + std::to_string(minCount) + " to " +
                                       std::to_string(maxCount) + " numbers");
    std::vector<float> out;
    for (const auto& e : v) out.push_back(JsonFieldReader::ParseFloat(e));
    return out;
}
Color ParseColor(const json& v) {
    if (v.is_string()) {
        std::string hex = v.get<std::string>();
        // The length is tested first, so that hex[0] exists and each pair read below is complete.
        // The digit test is needed because std::stoi accepts a sign or leading blank and stops at
        // the first bad character: "1G" would read as 1.
        if ((hex.size() != 7 && hex.size() != 9) || hex[0] != '#' ||
            hex.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos)
            throw std::invalid_argument("expected a colour as \"#RRGGBB\" or \"#RRGGBBAA\"");
        auto channel = [&](std::size_t i) {
            return std::stoi(hex.substr(i, 2), nullptr, 16) / 255.0f;
        };
        // Positions 1, 3, 5 and 7 step over the '#'. "#FF8000" gives 255/255 = 1, 128/255 = about
        // 0.502 and 0, with alpha 1 because there is no fourth pair.
        return {channel(1), channel(3), channel(5), hex.size() == 9 ? channel(7) : 1.0f};
    }
    // The array form takes the numbers as they are, neither divided by 255 nor limited to 0..1, so
    // [1, 0.5, 0] is close to "#FF8000".
    auto n = ParseNumbers(v, 3, 4);
    return {n[0], n[1], n[2], n.size() == 4 ? n[3] : 1.0f};
}
// Collects the elements in a new vector, so the caller's list is replaced whole or, when one
// element is refused, not touched. An empty array gives an empty list.
template <class T, class Parse>
std::vector<T> ParseList(const json& v, Parse parse) {
    if (!v.is_array()) throw std::invalid_argument("expected an array");
    std::vector<T> out;
    for (const auto& e : v) out.push_back(parse(e));
    return out;
}
}  // namespace

// Whole numbers pass too, since is_number holds for integers: 3 reads as 3.0.
float JsonFieldReader::ParseFloat(const json& v) {
    if (!v.is_number()) throw std::invalid_argument("expected a number");
    // A number beyond the float range would become infinity and spread through the game.
    const float f = v.get<float>();
    if (!std::isfinite(f)) throw std::invalid_argument("expected a number within +-3.4e38");
    return f;
}

Vec3 JsonFieldReader::ParseVec3(const json& v) {
    auto n = ParseNumbers(v, 3, 3);
    return {n[0], n[1], n[2]};
}

// Keeps a reference to fields, not a copy, so the JSON must outlive the reader.
JsonFieldReader::JsonFieldReader(const json& fields, Context context)
    : fields_(fields), context_(std::move(context)) {}

// Returns a pointer into fields_, or nullptr for an absent key. A key whose value is null counts
// as found, so the caller decides what null means: the parsers used with Read refuse it, while a
// reference accepts it.
const json* JsonFieldReader::Take(const char* name) {
    auto it = fields_.find(name);
    if (it == fields_.end()) return nullptr;
    taken_.insert(name);
    return &*it;
}

// Puts the component type before the field, so a bad "mass" in a Rigidbody is reported as
// "Rigidbody.mass".
void JsonFieldReader::Fail(const std::string& field, const std::string& message) const {
    throw ContentError(context_.file, context_.objectPath, context_.componentType + "." + field,
                       message);
}

// The early return for an absent key is how a component's default survives. The value is assigned
// after parse has returned, so a refused value leaves out unchanged. Only std::invalid_argument is
// translated, so a new parser must report faults with that type to have the file and field added.
template <class T, class Parse>
void JsonFieldReader::Read(const char* name, T& out, Parse parse) {
    const json* value = Take(name);
    if (!value) return;
    try {
        out = parse(*value);
    } catch (const std::invalid_argument& e) {
        Fail(name, e.what());
    }
}

void JsonFieldReader::Field(const char* name, bool& v) {
    Read(name, v, [](const json& j) {
        if (!j.is_boolean()) throw std::invalid_argument("expected true or false");
        return j.get<bool>();
    });
}
void JsonFieldReader::Field(const char* name, int& v) { Read(name, v, ParseInt); }
void JsonFieldReader::Field(const char* name, float& v) { Read(name, v, ParseFloat); }
void JsonFieldReader::Field(const char* name, std::string& v) { Read(name, v, ParseString); }
void JsonFieldReader::Field(const char* name, Vec2& v) {
    Read(name, v, [](const json& j) {
        auto n = ParseNumbers(j, 2, 2);
        return Vec2{n[0], n[1]};
    });
}
void JsonFieldReader::Field(const char* name, Vec3& v) { Read(name, v, ParseVec3); }
void JsonFieldReader::Field(const char* name, Color& v) { Read(name, v, ParseColor); }
// A rotation is written as three Euler angles and converted on reading; four quaternion components
// would fail ParseVec3's count.
void JsonFieldReader::Field(const char* name, Quat& v) {
    Read(name, v, [](const json& j) { return Quat::Euler(ParseVec3(j)); });
}
void JsonFieldReader::Field(const char* name, std::vector<float>& v) {
    Read(name, v, [](const json& j) { return ParseList<float>(j, ParseFloat); });
}
void JsonFieldReader::Field(const char* name, std::vector<int>& v) {
    Read(name, v, [](const json& j) { return ParseList<int>(j, ParseInt); });
}
void JsonFieldReader::Field(const char* name, std::vector<std::string>& v) {
    Read(name, v, [](const json& j) { return ParseList<std::string>(j, ParseString); });
}
void JsonFieldReader::Field(const char* name, std::vector<Vec3>& v) {
    Read(name, v, [](const json& j) { return ParseList<Vec3>(j, ParseVec3); });
}
void JsonFieldReader::Field(const char* name, std::vector<Color>& v) {
    Read(name, v, [](const json& j) { return ParseList<Color>(j, ParseColor); });
}

// Fills one slot from a reference or null. The slot says what it wants: an object is assigned
// directly, while a component is found by the type the reference names or, without one, by trying
// the object's components in turn.
void JsonFieldReader::ResolveRef(const std::string& field, const json& value, RefSlot& slot) {
    if (value.is_null()) {
        slot.assign(nullptr);
        return;
    }
    // One key is allowed here, so naming a "component" for a field that holds an object is an
    // error instead of being ignored.
    if (slot.wantsObject) {
        if (!value.is_object() || value.size() != 1 || !value.contains("ref"))
            Fail(field, "expected {\"ref\": \"path\"} naming an object, or null");
        slot.assign(ResolveObject(field, value));
        return;
    }
    std::string wanted = ComponentRegistry::Global().NameOf(*slot.type);
    // A component named by type has to fit the field: if assign refuses it, the object's other
    // components are not tried.
    if (Component* named = ResolveComponent(field, value)) {
        if (!slot.assign(named)) Fail(field, "the referenced component is not a " + wanted);
        return;
    }
    // No type named: the first component on the object that fits the field.
    SceneObject* object = ResolveObject(field, value);
    // assign returns false for a component that does not fit, and the search goes on; with several
    // that fit, the order of Components() decides.
    for (const auto& c : object->Components())
        if (slot.assign(c.get())) return;
    Fail(field, "object '" + object->Name() + "' has no " + wanted);
}

// Fail does not return, so callers get a non-null object. The path is resolved from the object
// that holds the component, and why brings back the reason that completes the message. Other keys
// in value are left for the caller to judge.
SceneObject* JsonFieldReader::ResolveObject(const std::string& field, const json& value) {
    if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string())
        Fail(field, "expected {\"ref\": \"path\", \"component\": \"Type\"}, or null");
    std::string path = value["ref"].get<std::string>();
    std::string why;
    SceneObject* object = context_.scope->Resolve(*context_.holder, path, why);
    if (!object) Fail(field, "reference '" + path + "' " + why);
    return object;
}

Component* JsonFieldReader::ResolveComponent(const std::string& field, const json& value) {
    SceneObject* object = ResolveObject(field, value);
    // Without this check a misspelt "component" key would go unnoticed, and the target would be
    // picked by fit instead of by the type meant.
    for (const auto& [key, unused] : value.items())
        if (key != "ref" && key != "component")
            Fail(field, "unknown key '" + key + "' in reference");
    if (!value.contains("component")) return nullptr;  // the caller picks by type
    if (!value["component"].is_string()) Fail(field, "\"component\" must be a type name");
    std::string type = value["component"].get<std::string>();
    auto& registry = ComponentRegistry::Global();
    if (!registry.Has(type)) Fail(field, "unknown component type '" + type + "'");
    // The first match is taken when the object has several components of the type.
    for (const auto& c : object->Components())
        if (registry.IsA(*c, type)) return c.get();
    Fail(field, "object '" + object->Name() + "' has no " + type);
}

void JsonFieldReader::RefField(const char* name, RefSlot& slot) {
    if (const json* value = Take(name)) ResolveRef(name, *value, slot);
}

// The list is sized before the slots are asked for, so that at(i) has an element to refer to.
// Entries go through ResolveRef, so null is allowed among them, and a fault in the third entry of
// "doors" is named "doors[2]".
void JsonFieldReader::RefListField(const char* name, const RefSlot&,
                                   const std::function<void(std::size_t)>& resize,
                                   const std::function<RefSlot(std::size_t)>& at) {
    const json* value = Take(name);
    if (!value) return;
    if (!value->is_array()) Fail(name, "expected an array of references");
    resize(value->size());
    for (std::size_t i = 0; i < value->size(); ++i) {
        RefSlot slot = at(i);
        ResolveRef(std::string(name) + "[" + std::to_string(i) + "]", (*value)[i], slot);
    }
}

void JsonFieldReader::AssetField(const char* name, const AssetSlot& slot) {
    const json* value = Take(name);
    if (!value) return;
    // Null asks for no asset: load is not called and the field keeps what it held.
    if (value->is_null()) return;
    if (!value->is_object() || value->size() != 1 || !value->contains("asset") ||
        !(*value)["asset"].is_string())
        Fail(name, "expected {\"asset\": \"name\"}, or null");
    try {
        // An error from the asset's own loading is wrapped, so the message tells both which field
        // asked for the asset and what went wrong inside it.
        slot.load(*context_.store, (*value)["asset"].get<std::string>());
    } catch (const ContentError& e) {
        Fail(name, "asset '" + (*value)["asset"].get<std::string>() + "': " + e.what());
    }
}

// Works like the reference list, except that an entry may not be null: each one has to name an
// asset.
void JsonFieldReader::AssetListField(const char* name,
                                     const std::function<void(std::size_t)>& resize,
                                     const std::function<AssetSlot(std::size_t)>& at) {
    const json* value = Take(name);
    if (!value) return;
    if (!value->is_array()) Fail(name, "expected an array of {\"asset\": \"name\"}");
    resize(value->size());
    for (std::size_t i = 0; i < value->size(); ++i) {
        const json& entry = (*value)[i];
        std::string field = std::string(name) + "[" + std::to_string(i) + "]";
        if (!entry.is_object() || entry.size() != 1 || !entry.contains("asset") ||
            !entry["asset"].is_string())
            Fail(field, "expected {\"asset\": \"name\"}");
        try {
            at(i).load(*context_.store, entry["asset"].get<std::string>());
        } catch (const ContentError& e) {
            Fail(field, "asset '" + entry["asset"].get<std::string>() + "': " + e.what());
        }
    }
}

// Binds targets to operation names and checks at load time that the target has the operation. The
// entries replace what v held; an absent key leaves v alone.
void JsonFieldReader::Field(const char* name, std::vector<BoundOperation>& v) {
    const json* value = Take(name);
    if (!value) return;
    if (!value->is_array())
        Fail(name, "expected an array of {\"target\": {\"ref\": ...}, \"op\": \"Name\"}");
    v.clear();
    for (std::size_t i = 0; i < value->size(); ++i) {
        const json& entry = (*value)[i];
        std::string field = std::string(name) + "[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("target") || !entry.contains("op") ||
            !entry["op"].is_string() || entry.size() != 2)
            Fail(field, "expected {\"target\": {\"ref\": ...}, \"op\": \"Name\"}");
        std::string op = entry["op"].get<std::string>();
        // A null result means that the reference names no component type; a bad path or an unknown
        // type has already thrown.
        Component* target = ResolveComponent(field, entry["target"]);
        if (!target) {
            // No type named: the first component on the object that offers the operation.
            SceneObject* object = ResolveObject(field, entry["target"]);
            for (const auto& c : object->Components())
                if (BoundOperation::Exists(*c, op)) {
                    target = c.get();
                    break;
                }
            if (!target)
                Fail(field, "object '" + object->Name() + "' has no operation '" + op + "'");
        } else if (!BoundOperation::Exists(*target, op)) {
            // A type named in the reference is binding, so another component of the same object
            // that offers the operation is not considered.
            Fail(field, "the target has no operation '" + op + "'");
        }
        v.push_back({Ref<Component>(target), op});
    }
}

// Each record gets a reader of its own. It has the same holder and scope, so references resolve as
// the component's do, and its own set of taken keys, so unknown keys are found record by record.
// resize comes first because bind works on the element at i.
void JsonFieldReader::RecordListField(const char* name,
                                      const std::function<void(std::size_t)>& resize,
                                      const std::function<void(std::size_t, FieldBinder&)>& bind) {
    const json* value = Take(name);
    if (!value) return;
    if (!value->is_array()) Fail(name, "expected an array of objects");
    resize(value->size());
    for (std::size_t i = 0; i < value->size(); ++i) {
        const std::string field = std::string(name) + "[" + std::to_string(i) + "]";
        if (!(*value)[i].is_object()) Fail(field, "expected an object");
        // A record's faults are named by their place: "LevelManager.laps[1].perLap".
        Context context = context_;
        // The copy is extended and not context_ itself, so the next record starts again from the
        // component's own name.
        context.componentType += "." + field;
        JsonFieldReader record((*value)[i], std::move(context));
        // Makes Finish treat "type" and "enabled" as ordinary keys, which a record has to bind if
        // it uses them.
        record.isRecord_ = true;
        bind(i, record);
        record.Finish();
    }
}

// Call this after binding; before it, taken_ is empty and ordinary fields would count as unknown.
void JsonFieldReader::Finish() const {
    for (const auto& [key, unused] : fields_.items()) {
        // Such keys are bookkeeping, like the "__file" that expansion adds, and no binding asks
        // for them.
        if (key.starts_with("__")) continue;
        // The builder reads these two itself, so a component need not bind them.
        if (!isRecord_ && (key == "type" || key == "enabled")) continue;
        if (!taken_.count(key)) Fail(key, "unknown field");
    }
}

}  // namespace platform
