/*
 * Keeps two maps, from content name to entry and from type to name, so that content can create and
 * test components by name and messages can name a type. Both are filled by Add, so a type must be
 * registered before a lookup can find it.
 */
#include "platform/content/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace platform {

namespace {
std::string Where(const char* file, int line) {
    return std::string(file) + ":" + std::to_string(line);
}

// The type's name as the source writes it, for messages.
std::string Readable(std::type_index type) {
    int status = 0;
    // __cxa_demangle returns memory from malloc, hence free as the deleter; on failure the raw
    // type name is used.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? name.get() : type.name();
}
}  // namespace

ComponentRegistry& ComponentRegistry::Global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(const std::string& name, Entry entry) {
    if (auto it = entries_.find(name); it != entries_.end()) {
        // The first entry stays, with its file and line, so a later clash names the first
        // registration.
        if (it->second.type == entry.type) return;
        throw std::logic_error("the component type name '" + name + "' is registered twice: for " +
                               Readable(it->second.type) + " at " +
                               Where(it->second.file, it->second.line) + ", and for " +
                               Readable(entry.type) + " at " + Where(entry.file, entry.line));
    }
    // A type registered under two names can be created by both, but NameOf gives the latest.
    names_.insert_or_assign(entry.type, name);
    entries_.emplace(name, std::move(entry));
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) const {
    auto it = entries_.find(name);
    // create is empty for an abstract type, and calling an empty std::function would throw.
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
