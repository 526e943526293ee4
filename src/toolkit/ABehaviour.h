#pragma once
// Base of our scene components, with two conveniences, and the singletons built on it.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/scene/SceneLoader.h"
#include "toolkit/Extensions.h"

namespace Orvik {

class ABehaviour : public engine::Component {
  public:
    // T on the first descendant named gameObjectName (case-insensitive).
    template <class T>
    T* FindComponent(std::string_view gameObjectName) const {
        return Extensions::FindComponent<T>(transform(), gameObjectName);
    }

    // The new instance as T, or nullptr when the template is missing or holds no T.
    template <class T>
    static T* Instantiate(const std::string& templateName, engine::Vec3 position, float rotation,
                          engine::Transform* parent) {
        engine::GameObject* o = engine::instantiate(templateName, position, rotation, parent);
        return o ? o->getComponent<T>() : nullptr;
    }
};

// One registered T per process: the first one created or enabled, or the first active one found
// when asked before any registered itself. It stays registered until it is destroyed.
template <class T>
class Singleton : public ABehaviour {
  public:
    static T* Instance() {
        if (!instance_ && engine::Engine::exists())
            instance_ = engine::Ref<T>(engine::Engine::get().findObjectOfType<T>());
        return instance_.get();
    }
    static bool HasInstance() { return Instance() != nullptr; }
    // The registered object, without searching for one.
    static T* Registered() { return instance_.get(); }

    // Overrides call these first.
    void awake() override { registerSelf(); }
    void onEnable() override { registerSelf(); }

  private:
    void registerSelf() {
        if (!instance_) instance_ = engine::Ref<T>(dynamic_cast<T*>(this));
    }
    static inline engine::Ref<T> instance_;
};

}  // namespace Orvik
