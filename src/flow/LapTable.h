// What each lap through the level templates changes in one of them: numbers of its components
// multiplied per lap, so that every lap asks a little more. Lap 1 is the template as authored;
// the last lap's values stay for every lap after it.
#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/FieldBinder.h"

namespace platform {
class ContentCheck;
}

// One value of a template that the laps change.
struct LapValue {
    // The object's path below the template's root ("Robot/Head"); empty: every object.
    std::string object;
    std::string component;  // the component's type, as the template names it
    // A field of whole numbers or numbers (one, a list or a vector), given by the template on
    // every such component.
    std::string field;
    // The authored value's multiplier in laps 2, 3, ...; the last one is the last lap's.
    std::vector<float> perLap;

    void Bind(platform::FieldBinder& b);
};

struct LapTable {
    std::string levelTemplate;  // "levels/oldman"
    std::vector<LapValue> values;

    void Bind(platform::FieldBinder& b);
    // What can be checked without the template; `field` names the table ("laps[2]").
    void Check(const platform::ContentCheck& check, const std::string& field) const;

    // The last lap whose values change: every later lap plays it again (1: the table changes
    // nothing).
    int LastLap() const;
    // The template's expanded tree as it plays in `lap` (1: as authored). Throws
    // std::invalid_argument when a value matches no component or one lacks its field.
    nlohmann::json Apply(const nlohmann::json& tree, int lap) const;
};
