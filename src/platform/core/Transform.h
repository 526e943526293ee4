#pragma once
// Position, rotation about z (degrees) and scale of a scene object, relative to its parent.
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

class GameObject;

class Transform {
  public:
    explicit Transform(GameObject* owner) : gameObject_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* gameObject() const { return gameObject_; }

    Vec3 localPosition{};
    float localRotation = 0.0f;  // degrees about z, counter-clockwise
    Vec3 localScale{1.0f, 1.0f, 1.0f};

    // Inline: the track index reads it for every candidate of every query.
    Vec3 position() const {
        return parent_ ? parent_->transformPoint(localPosition) : localPosition;
    }
    void setPosition(Vec3 world);
    float rotation() const;  // world angle about z, degrees
    void setRotation(float worldDegrees);
    void rotate(float degrees) { localRotation += degrees; }
    Vec3 lossyScale() const;

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    Transform* parent() const { return parent_; }
    // Keeps the world position, rotation and scale unless worldPositionStays is false.
    void setParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* getChild(int index) const;
    // A direct child by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    Transform* root();
    bool isChildOf(const Transform* ancestor) const;

  private:
    friend class GameObject;
    friend class Engine;
    void detachChild(Transform* child);

    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

// Transform::find for many lookups in a row while no object is renamed, moved or destroyed (the
// references of a scene as it is built): the same answers, each list of children read once.
class ChildLookup {
  public:
    Transform* find(const Transform& from, std::string_view path);
    void clear() { byName_.clear(); }

  private:
    using Named = std::unordered_map<std::string_view, std::vector<Transform*>>;
    std::unordered_map<const Transform*, Named> byName_;
};

}  // namespace engine
