#pragma once
// The component types a scene file may name, by type name.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"

namespace engine {

class ComponentRegistry {
  public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    void add(const std::string& name) {
        add(name, std::type_index(typeid(T)), [] {
            auto c = std::make_unique<T>();
            c->template learnHooks<T>();
            return c;
        });
    }
    void add(const std::string& name, std::type_index type, Factory factory);

    bool has(const std::string& name) const { return byName_.count(name) > 0; }
    std::unique_ptr<Component> create(const std::string& name) const;
    // The factory behind create(name), or nullptr; it stays valid while the registry lives.
    const Factory* factory(const std::string& name) const;
    // The registered name of a component's dynamic type, or "" when it was never registered.
    std::string nameOf(const Component& c) const;
    std::string nameOf(std::type_index type) const;
    std::vector<std::string> names() const;

  private:
    std::map<std::string, Factory> byName_;
    std::map<std::type_index, std::string> byType_;
};

// The process-wide registry. Types are added by the register functions of each subsystem.
ComponentRegistry& componentRegistry();

// The path of an object from its root, names joined by '/'.
std::string objectPath(const GameObject& object);
// A component's path: its object's path, ':' and its registered type name.
std::string componentPath(const Component& component);

}  // namespace engine
