// Where the JSON reader is in a content file, followed through its events, so that a fault found
// while reading (a key given twice, a number beyond range, text cut short) names the object and
// the field as the builder's errors do: the names of the objects around it and the component's
// type and key.
#pragma once
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace platform {

class ParsePlace {
public:
    // Follows one parser event; false when the event is a key its object already has.
    bool Follow(nlohmann::json::parse_event_t event, const nlohmann::json& parsed);

    // The names of the objects around the place ("Game/Managers"), or `outside` in none.
    std::string ObjectPath(const std::string& outside) const;
    // The field at the place ("Rigidbody.mass", "player.ref"), or "" outside any key.
    std::string Field() const;

private:
    struct Level {
        std::set<std::string> keys;
        std::string key;  // the last key read
        std::string name, type;
    };
    std::vector<Level> levels_;
};

}  // namespace platform
