#pragma once
// A template prepared for many instances. The effects make a particle or two every fixed step,
// so what a copy needs to know of the template (its objects in order, each component's factory
// and gathered fields, where its references point) is worked out once, and an instance costs
// only the objects and the field copies.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldCopy.h"

namespace engine {

class GameObject;
class Object;

class Prototype {
  public:
    // root: an unregistered hierarchy that stays alive and unchanged as long as the prototype.
    // Nullptr with a message when a component's type is not registered.
    static std::unique_ptr<Prototype> prepare(GameObject& root, std::string& error);

    // A fresh, unregistered copy: parents before children, references inside the template
    // redirected to the copy. Empty with a message when the fields do not line up.
    std::vector<std::unique_ptr<GameObject>> build(std::string& error) const;

  private:
    struct Node {
        const GameObject* source;
        int parent;  // index in nodes_, -1 for the root
    };
    struct Part {
        int node;
        const Component* source;
        const ComponentRegistry::Factory* create;
        GatheredFields fields;
    };
    std::vector<Node> nodes_;
    std::vector<Part> parts_;
};

}  // namespace engine
