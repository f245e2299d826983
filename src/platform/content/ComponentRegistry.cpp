/*
 * Keeps two maps side by side: name to entry, for creating and testing components, and type to
 * name, for printing a type as content spells it.
 */
#include "platform/content/ComponentRegistry.h"

#include <cassert>

namespace platform {

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

// Adding a name again replaces its entry, while the earlier type goes on mapping to that name.
void ComponentRegistry::Add(const std::string& name, Entry entry) {
    names_.insert_or_assign(entry.type, name);
    entries_.insert_or_assign(name, std::move(entry));
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = entries_.find(name);
    if (it == entries_.end() || !it->second.create) return nullptr;
    return it->second.create();
}

std::string ComponentRegistry::NameOf(std::type_index type) const {
    auto it = names_.find(type);
    return it != names_.end() ? it->second : type.name();
}

bool ComponentRegistry::IsA(const Component& component, const std::string& name) const {
    auto it = entries_.find(name);
    return it != entries_.end() && it->second.is(component);
}

}  // namespace platform
