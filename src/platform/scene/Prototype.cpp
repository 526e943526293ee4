/*
 * Copies a hierarchy of objects in two stages. The first walks the live source once and flattens
 * it into a list of objects and a list of components with their factories and gathered fields. The
 * second can run many times: it creates the objects, then the components, then fills in the fields
 * with references redirected to the copies. Names, tags, transforms and flags are read from the
 * source at each build, so it must outlive the prototype.
 */
#include "platform/scene/Prototype.h"

#include <typeinfo>

#include "platform/core/GameObject.h"

namespace engine {

std::unique_ptr<Prototype> Prototype::prepare(GameObject& root, std::string& error) {
    const ComponentRegistry& registry = componentRegistry();
    auto p = std::unique_ptr<Prototype>(new Prototype());
    // Depth first, parents before children, components in their order: the order a copy of a
    // live object makes them in.
    auto walk = [&](auto& self, GameObject& src, int parent) -> bool {
        // A dead object is left out with its whole subtree, which is no failure; if it is the
        // root, nodes_ stays empty and the check after the walk reports it.
        if (!src.alive() || src.destroyPending()) return true;
        // For a root with children A and B, and C under A, the order is root 0, A 1, C 2, B 3,
        // with parents -1, 0, 1, 0.
        const int node = static_cast<int>(p->nodes_.size());
        p->nodes_.push_back({&src, parent});
        for (const auto& c : src.components()) {
            if (!c->alive() || c->destroyPending()) continue;
            const std::string type = registry.nameOf(*c);
            const ComponentRegistry::Factory* create =
                type.empty() ? nullptr : registry.factory(type);
            if (!create) {
                const Component& kind = *c;
                error = "cannot copy \"" + objectPath(src) + "\": its " + typeid(kind).name() +
                        " is not a registered component type";
                return false;
            }
            p->parts_.push_back({node, c.get(), create, GatheredFields(*c)});
        }
        for (Transform* child : src.transform().children())
            if (!self(self, *child->gameObject(), node)) return false;
        return true;
    };
    if (!walk(walk, root, -1) || p->nodes_.empty()) {
        if (error.empty()) error = "nothing to copy";
        return nullptr;
    }
    return p;
}

std::vector<std::unique_ptr<GameObject>> Prototype::build(std::string& error) const {
    std::vector<std::unique_ptr<GameObject>> objects;
    objects.reserve(nodes_.size());
    // copies[i] is the copy of sources[i]: the nodes, then the parts.
    std::vector<const Object*> sources;
    std::vector<Object*> copies;
    sources.reserve(nodes_.size() + parts_.size());
    copies.reserve(nodes_.size() + parts_.size());
    for (const Node& n : nodes_) {
        const GameObject& src = *n.source;
        objects.push_back(std::make_unique<GameObject>(src.name));
        GameObject* o = objects.back().get();
        o->tag = src.tag;
        if (n.parent >= 0)
            o->transform().setParent(&objects[static_cast<std::size_t>(n.parent)]->transform(),
                                     false);
        // Set after parenting, so the source's local values stand whatever setParent did to them.
        o->transform().localPosition = src.transform().localPosition;
        o->transform().localRotation = src.transform().localRotation;
        o->transform().localScale = src.transform().localScale;
        o->setActive(src.activeSelf());
        sources.push_back(&src);
        copies.push_back(o);
    }
    // made[i] belongs to parts_[i]. Every component exists before any field is copied, so a field
    // can refer to a component later in the list.
    std::vector<Component*> made;
    made.reserve(parts_.size());
    for (const Part& part : parts_) {
        std::unique_ptr<Component> c = (*part.create)();
        c->setEnabled(part.source->enabled());
        made.push_back(objects[static_cast<std::size_t>(part.node)]->addComponent(std::move(c)));
        sources.push_back(part.source);
        copies.push_back(made.back());
    }
    // A template holds a handful of objects, so a look along the list is the quickest map.
    const std::function<Object*(Object*)> mapped = [&](Object* t) -> Object* {
        for (std::size_t i = 0; i < sources.size(); ++i)
            if (sources[i] == t) return copies[i];
        // A target outside the template, or null, is kept as it is.
        return t;
    };
    for (std::size_t i = 0; i < parts_.size(); ++i) {
        // On failure the objects made so far are destroyed with the local list that owns them.
        if (!parts_[i].fields.copyInto(*made[i], mapped)) {
            error = "cannot copy \"" + componentPath(*parts_[i].source) +
                    "\": its fields do not line up";
            return {};
        }
    }
    return objects;
}

}  // namespace engine
