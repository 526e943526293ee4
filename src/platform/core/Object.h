#pragma once
// Base of scene objects and components, and Ref<T>: a reference that reads as empty once its
// target is destroyed, so cross-object fields never dangle.
#include <memory>

namespace engine {

struct Life {
    bool alive = true;
};

class Object {
  public:
    Object() : life_(std::make_shared<Life>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    // A copy of life_->alive kept in the object: the frame loop asks for every component.
    bool alive() const { return alive_; }
    const std::shared_ptr<Life>& life() const { return life_; }

  protected:
    void markDead() {
        alive_ = false;
        life_->alive = false;
    }

  private:
    std::shared_ptr<Life> life_;
    bool alive_ = true;
};

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target), life_(target ? target->life() : nullptr) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return life_ && life_->alive ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }

  private:
    T* ptr_ = nullptr;
    std::shared_ptr<Life> life_;
};

}  // namespace engine
