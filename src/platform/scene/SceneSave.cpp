/*
 * Turns live objects back into scene JSON. saveScene hands each root to saveObject, which writes
 * the object's own state and components, then calls itself for the children, so the JSON nests as
 * the transforms do. The component registry supplies the type names and writeFields the field
 * values.
 */
#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/JsonFields.h"
#include "platform/scene/SceneLoader.h"

// A live scene written back as scene data: what the debug dump and the format tests compare.
namespace engine {

using nlohmann::json;

json saveObject(const GameObject& root) {
    const auto& registry = componentRegistry();
    json j = json::object();
    j["name"] = root.name;
    // The object's own flag is saved, not the state it gets from its parents.
    if (!root.activeSelf()) j["active"] = false;
    if (!root.tag.empty()) j["tag"] = root.tag;
    const Transform& t = root.transform();
    j["position"] = {jsonNumber(t.localPosition.x), jsonNumber(t.localPosition.y),
                     jsonNumber(t.localPosition.z)};
    j["rotation"] = jsonNumber(t.localRotation);
    j["scale"] = {jsonNumber(t.localScale.x), jsonNumber(t.localScale.y),
                  jsonNumber(t.localScale.z)};
    json components = json::array();
    for (const auto& c : root.components()) {
        // A component about to be destroyed is left out as if it were already gone.
        if (!c->alive() || c->destroyPending()) continue;
        json cj = json::object();
        cj["type"] = registry.nameOf(*c);
        if (!c->enabled()) cj["enabled"] = false;
        // update overwrites equal keys, so a field named "type" or "enabled" would replace the
        // entry set above.
        cj.update(writeFields(*c));
        components.push_back(std::move(cj));
    }
    j["components"] = std::move(components);
    json children = json::array();
    // A dead child is skipped together with everything below it.
    for (const Transform* child : t.children())
        if (child->gameObject()->alive()) children.push_back(saveObject(*child->gameObject()));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

json saveScene(const std::vector<GameObject*>& roots) {
    json objects = json::array();
    for (const GameObject* r : roots) objects.push_back(saveObject(*r));
    return json{{"objects", std::move(objects)}};
}

}  // namespace engine
