#include "flow/LapTable.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include "platform/content/ComponentRegistry.h"
#include "platform/content/ContentCheck.h"

using nlohmann::json;

namespace {
enum class Kind { None, Whole, Fraction };

// What a component type binds under a name: a whole number (or a list of them), a number or a
// vector of numbers, or nothing a lap can multiply. The content's JSON cannot tell: a float
// authored as 5 reads as a whole number.
class FieldKind : public platform::FieldBinder {
public:
    explicit FieldKind(const std::string& name) : name_(name) {}
    using platform::FieldBinder::Field;
    void Field(const char* n, int&) override { Found(n, Kind::Whole); }
    void Field(const char* n, std::vector<int>&) override { Found(n, Kind::Whole); }
    void Field(const char* n, float&) override { Found(n, Kind::Fraction); }
    void Field(const char* n, std::vector<float>&) override { Found(n, Kind::Fraction); }
    void Field(const char* n, platform::Vec2&) override { Found(n, Kind::Fraction); }
    void Field(const char* n, platform::Vec3&) override { Found(n, Kind::Fraction); }
    Kind kind = Kind::None;

private:
    void Found(const char* n, Kind k) {
        if (name_ == n) kind = k;
    }
    std::string name_;
};

Kind KindOf(const LapValue& value) {
    std::unique_ptr<platform::Component> probe =
        platform::ComponentRegistry::Global().Create(value.component);
    if (!probe) return Kind::None;
    FieldKind field(value.field);
    probe->Bind(field);
    return field.kind;
}

// Multiplies a number, or every number of a list, in place; whole numbers stay whole (rounded),
// and one beyond 64 bits is left a fraction for the field to refuse. Anything else is left for
// the field's own reading to refuse.
void Multiply(json& value, double factor, Kind kind) {
    if (value.is_array()) {
        for (json& e : value) Multiply(e, factor, kind);
    } else if (value.is_number() && kind == Kind::Whole) {
        const double product = std::round(value.get<double>() * factor);
        if (std::abs(product) < 9.2e18)
            value = static_cast<long long>(product);
        else
            value = product;
    } else if (value.is_number()) {
        value = value.get<double>() * factor;
    }
}

// Multiplies the value's field on every component it names in the tree; the number changed.
int ApplyValue(json& node, const std::string& path, const LapValue& value, double factor,
               Kind kind) {
    int changed = 0;
    if (value.object.empty() || value.object == path) {
        if (auto it = node.find("components"); it != node.end() && it->is_array())
            for (json& component : *it) {
                if (component.value("type", "") != value.component) continue;
                auto field = component.find(value.field);
                const std::string where = path.empty() ? "the template's root" : "'" + path + "'";
                if (field == component.end())
                    throw std::invalid_argument(value.component + " of " + where + " gives no '" +
                                                value.field +
                                                "': a lap multiplies values the template gives");
                Multiply(*field, factor, kind);
                ++changed;
            }
    }
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (json& child : *it) {
            const std::string name = child.value("name", "");
            changed +=
                ApplyValue(child, path.empty() ? name : path + "/" + name, value, factor, kind);
        }
    return changed;
}
}  // namespace

void LapValue::Bind(platform::FieldBinder& b) {
    b.Field("object", object);
    b.Field("component", component);
    b.Field("field", field);
    b.Field("perLap", perLap);
}

void LapTable::Bind(platform::FieldBinder& b) {
    b.Field("template", levelTemplate);
    b.Field("values", values);
}

void LapTable::Check(const platform::ContentCheck& check, const std::string& field) const {
    check.Require(!levelTemplate.empty(), field + ".template", "must name a level template");
    for (std::size_t i = 0; i < values.size(); ++i) {
        const LapValue& v = values[i];
        const std::string at = field + ".values[" + std::to_string(i) + "]";
        check.Require(platform::ComponentRegistry::Global().Has(v.component), at + ".component",
                      "'" + v.component + "' is not a component type");
        check.Require(KindOf(v) != Kind::None, at + ".field",
                      v.component + " has no number field '" + v.field + "'");
        check.Require(!v.perLap.empty(), at + ".perLap",
                      "must give the multiplier of lap 2 at least");
        // Every value of a table ends on the same lap, so that the last lap is one lap.
        check.Require(v.perLap.size() == values.front().perLap.size(), at + ".perLap",
                      "must give as many laps as the table's first value (" +
                          std::to_string(values.front().perLap.size()) + ")");
        for (float m : v.perLap)
            check.Require(std::isfinite(m) && m > 0, at + ".perLap",
                          "multipliers must be above 0: a lap scales a value, never flips it");
    }
}

int LapTable::LastLap() const {
    return values.empty() ? 1 : 1 + static_cast<int>(values.front().perLap.size());
}

json LapTable::Apply(const json& tree, int lap) const {
    json out = tree;
    const int played = std::min(lap, LastLap());
    if (played < 2) return out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const LapValue& v = values[i];
        const double factor = v.perLap[static_cast<std::size_t>(played - 2)];
        try {
            if (ApplyValue(out, "", v, factor, KindOf(v)) == 0)
                throw std::invalid_argument(
                    "no " + v.component +
                    (v.object.empty() ? std::string() : " on '" + v.object + "'") +
                    " in the template");
        } catch (const std::invalid_argument& e) {
            throw std::invalid_argument("values[" + std::to_string(i) + "]: " + e.what());
        }
    }
    return out;
}
