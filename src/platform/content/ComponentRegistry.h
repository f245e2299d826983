// Component types by the names that content uses for them.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

#include "platform/core/Component.h"

namespace platform {

class ComponentRegistry {
public:
    static ComponentRegistry& Global();

    // Registers T under name; an abstract T can be named in references but not created.
    // Registering T again under its name changes nothing (every run registers its types);
    // a name already given to another type throws std::logic_error naming both registrations,
    // so that a new level's class cannot silently take an existing level's name.
    // (The browser build's library has no std::source_location; both compilers give the
    // caller's file and line through these built-ins.)
    template <class T>
    void Add(const std::string& name, const char* file = __builtin_FILE(),
             int line = __builtin_LINE()) {
        Entry entry{std::type_index(typeid(T)), nullptr,
                    [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; }, file,
                    line};
        if constexpr (!std::is_abstract_v<T>)
            entry.create = [] {
                auto component = std::make_unique<T>();
                component->template SetFrameHooksOf<T>();
                return component;
            };
        Add(name, std::move(entry));
    }

    // nullptr when the name is unknown or the type is abstract.
    std::unique_ptr<Component> Create(const std::string& name) const;
    bool Has(const std::string& name) const { return entries_.count(name) > 0; }
    // The content name of a registered type, or the compiler's name for others.
    std::string NameOf(std::type_index type) const;
    // Whether the component is of the named type or derives from it.
    bool IsA(const Component& component, const std::string& name) const;

private:
    struct Entry {
        std::type_index type;
        std::function<std::unique_ptr<Component>()> create;
        std::function<bool(const Component&)> is;
        const char* file;  // the registering call's
        int line;
    };
    void Add(const std::string& name, Entry entry);

    std::map<std::string, Entry> entries_;
    std::map<std::type_index, std::string> names_;
};

}  // namespace platform
