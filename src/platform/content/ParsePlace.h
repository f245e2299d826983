// Where the JSON reader is in a content file, followed through its events, so that a fault found
// while reading (a key given twice, a number beyond range, text cut short) names the object and
// the field as the builder's errors do: the names of the objects around it and the component's
// type and key.
#pragma once
#include <set>
#include <string>
#include <vector>

namespace platform {

class ParsePlace {
public:
    void ObjectStart() { levels_.emplace_back(); }
    void ObjectEnd() {
        if (!levels_.empty()) levels_.pop_back();
    }
    // False when the key is one its object already has.
    bool Key(const std::string& key);
    // A text value: names and types come first in our files, so they are known for what follows.
    void Text(const std::string& value);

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
