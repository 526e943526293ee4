/*
 * Links component type names to factories and, the other way, C++ types to names. Scene code
 * creates components by name through the first map, while the second names types and builds
 * readable paths for objects and components.
 */
#include "platform/scene/ComponentRegistry.h"

#include "platform/core/GameObject.h"
#include "platform/scene/Fields.h"

namespace engine {

// Adding a name again replaces its factory. A type added under two names can be created by both,
// but nameOf gives the later one.
void ComponentRegistry::add(const std::string& name, std::type_index type, Factory factory) {
    byName_[name] = std::move(factory);
    byType_.insert_or_assign(type, name);
}

std::unique_ptr<Component> ComponentRegistry::create(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second();
}

// Later additions do not move map entries, so the pointer stays good while the registry grows.
const ComponentRegistry::Factory* ComponentRegistry::factory(const std::string& name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

std::string ComponentRegistry::nameOf(const Component& c) const {
    // Through the reference typeid yields the dynamic type, so a derived component is found under
    // its own name.
    return nameOf(std::type_index(typeid(c)));
}

std::string ComponentRegistry::nameOf(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? std::string() : it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : byName_) out.push_back(name);
    return out;
}

ComponentRegistry& componentRegistry() {
    static ComponentRegistry instance;
    return instance;
}

const char* refTypeName(const std::type_info& type) {
    // Names live as long as the registry; unknown types fall back to the compiler's name.
    static std::map<std::type_index, std::string> cache;
    if (type == typeid(GameObject)) return "GameObject";
    auto it = cache.find(std::type_index(type));
    if (it != cache.end()) return it->second.c_str();
    std::string name = componentRegistry().nameOf(std::type_index(type));
    if (name.empty()) return type.name();  // not registered (yet): not cached
    // The returned pointer belongs to the string in the cache, whose entries are never erased.
    return cache.emplace(std::type_index(type), std::move(name)).first->second.c_str();
}

std::string objectPath(const GameObject& object) {
    std::string path = object.name;
    // Climbs to the root, putting each parent in front: "C" becomes "B/C", then "A/B/C".
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

// The component must be attached to an object. An unregistered type appears under the compiler's
// name.
std::string componentPath(const Component& component) {
    std::string type = componentRegistry().nameOf(component);
    if (type.empty()) type = typeid(component).name();
    return objectPath(*component.gameObject()) + ":" + type;
}

}  // namespace engine
