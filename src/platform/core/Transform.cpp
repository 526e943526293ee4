/*
 * Converts between an object's local placement and its place in the world by walking the chain of
 * parents, and keeps the links of the tree. Only local values are stored, so world values are
 * worked out at each call and a change to a parent shows in its descendants at once. setParent
 * writes both ends of a link, parent_ in the child and children_ in the parent, which must always
 * agree. Lookups by name go down through children_; root and isChildOf go up through parent_.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace engine {

namespace {

// A transform's world position, rotation and scale, found in one walk up the parent chain
// instead of one walk for each (and again for each ancestor's position), with the same
// arithmetic as position(), rotation() and lossyScale().
struct WorldFrame {
    Vec3 position;
    float rotation;
    Vec3 scale;
};

// Scales first, then rotates, then moves. In a frame at (10, 0) with rotation 90 and scale 2,
// local (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vec3 applyFrame(const WorldFrame& f, Vec3 local) {
    const Vec3 s = f.scale;
    const Vec2 r = rotateDegrees({local.x * s.x, local.y * s.y}, f.rotation);
    const Vec3 p = f.position;
    return {p.x + r.x, p.y + r.y, p.z + local.z * s.z};
}

WorldFrame worldFrame(const Transform& t) {
    const Transform* parent = t.parent();
    if (!parent) return {t.localPosition, t.localRotation, t.localScale};
    const WorldFrame up = worldFrame(*parent);
    return {applyFrame(up, t.localPosition), up.rotation + t.localRotation,
            Vec3::scale(up.scale, t.localScale)};
}

}  // namespace

Vec3 Transform::transformPoint(Vec3 local) const {
    return applyFrame(worldFrame(*this), local);
}

// Undoes applyFrame in reverse order: subtracts the position, rotates back, divides by the scale.
// An axis of zero scale has no inverse and gives 0.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const WorldFrame f = worldFrame(*this);
    const Vec3 p = f.position;
    const Vec3 s = f.scale;
    const Vec2 r = rotateDegrees({world.x - p.x, world.y - p.y}, -f.rotation);
    auto div = [](float a, float b) { return b != 0.0f ? a / b : 0.0f; };
    return {div(r.x, s.x), div(r.y, s.y), div(world.z - p.z, s.z)};
}

void Transform::setPosition(Vec3 world) {
    localPosition = parent_ ? parent_->inverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    return parent_ ? parent_->rotation() + localRotation : localRotation;
}

void Transform::setRotation(float worldDegrees) {
    localRotation = parent_ ? worldDegrees - parent_->rotation() : worldDegrees;
}

Vec3 Transform::lossyScale() const {
    return parent_ ? Vec3::scale(parent_->lossyScale(), localScale) : localScale;
}

void Transform::setParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    if (newParent && newParent->isChildOf(this)) return;  // would make a cycle
    // Read before the links change, since all three are computed through the old parent_.
    const Vec3 worldPos = position();
    const float worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) parent_->detachChild(this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3{1, 1, 1};
        // World scale 6 under a parent of 2 gives local 3. Under a parent of 0 it cannot be kept,
        // and the world value becomes the local one.
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    gameObject_->parentChanged();
}

void Transform::detachChild(Transform* child) {
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

Transform* Transform::getChild(int index) const {
    return index >= 0 && index < childCount() ? children_[static_cast<std::size_t>(index)]
                                              : nullptr;
}

Transform* Transform::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        // Siblings may share a name: if the rest of the path fails under one, the next is tried.
        if (c->gameObject_->name != head) continue;
        if (slash == std::string_view::npos) return c;
        if (Transform* t = c->find(path.substr(slash + 1))) return t;
    }
    return nullptr;
}

Transform* ChildLookup::find(const Transform& from, std::string_view path) {
    auto [at, fresh] = byName_.try_emplace(&from);
    // The keys are views of the objects' names, so they hold only while those names stay
    // unchanged.
    if (fresh)
        for (Transform* c : from.children()) at->second[c->gameObject()->name].push_back(c);
    const auto slash = path.find('/');
    const auto named = at->second.find(path.substr(0, slash));
    if (named == at->second.end()) return nullptr;
    // In child order, as find() tries them; the map's nodes stay put while it grows.
    for (Transform* c : named->second) {
        if (slash == std::string_view::npos) return c;
        if (Transform* t = find(*c, path.substr(slash + 1))) return t;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself, as the walk starts at this.
bool Transform::isChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

}  // namespace engine
