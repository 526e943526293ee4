#pragma once
// Small operations on engine objects and lists that every scene of ours may use.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace engine {
class Button;
class Graphic;
class SpriteRenderer;
class Toggle;
}  // namespace engine

namespace Orvik {

// A listener list of the kind buttons and toggles hold.
template <class... Args>
using Event = std::vector<std::function<void(Args...)>>;

struct Extensions {
    // Remainder keeps the sign of (number - min), so numbers below min stay below it.
    static float Wrap(float number, float min, float max);
    // Into the inclusive range min..max.
    static int Wrap(int value, int min, int max);
    // Nearest element; ties go to the lower index. The list must not be empty.
    static int ClosestIndex(const std::vector<float>& list, float position);

    static void SetAlpha(engine::SpriteRenderer* renderer, float alpha);
    static void SetAlpha(engine::Graphic* graphic, float alpha);

    // Depth first: the first transform named `name` (ASCII case-insensitive) answers with its
    // own T or the first T below it.
    template <class T>
    static T* FindComponent(const engine::Transform& from, std::string_view name) {
        const engine::GameObject* o = from.gameObject();
        if (sameName(o->name, name)) {
            if (T* t = o->getComponent<T>()) return t;
            return o->getComponentInChildren<T>(true);
        }
        for (engine::Transform* child : from.children())
            if (T* t = FindComponent<T>(*child, name)) return t;
        return nullptr;
    }

    template <class T>
    static void AddOrUpdate(std::vector<T>& list, const T& item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }

    template <class... Args>
    static void SetListener(Event<Args...>* event, std::function<void(Args...)> action) {
        if (!event) {
            engine::log().error("The event is null");
            return;
        }
        event->clear();
        event->push_back(std::move(action));
    }
    static void SetListener(engine::Button* button, std::function<void()> action);
    static void SetListener(engine::Toggle* toggle, std::function<void(bool)> action);

    // The leading digits of text as an int, clamped; an unreadable
    // text is logged and read as 0.
    static int Value(const std::string& text, int min, int max);

    // One finger on a touch device, the left button with a mouse.
    static bool IsSingleTouch(int pointerId, int button, bool touchDevice);

    // Children go from the last to the first, at the end of the frame.
    static void DestroyChildren(engine::Transform& transform);

    static bool sameName(std::string_view a, std::string_view b);
};

}  // namespace Orvik
