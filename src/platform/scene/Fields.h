#pragma once
// One description of a component's fields, walked by a visitor: the scene loader writes values
// into the fields, a writer reads them out, an inspector could list them.
//
//   void describe(engine::FieldVisitor& v) override {
//       Base::describe(v);
//       v.field("speed", speed);
//       v.field("left", left);          // Ref<PlatformComponent>: a reference by path
//   }
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace engine {

class GameObject;
class Component;

// A template (a scene object stored under data/templates/) named by its file name without .json.
struct TemplateRef {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const TemplateRef&) const = default;
};

// The value data gives an operation it calls (a button's click, a toggle's change).
struct OperationArgument {
    enum class Kind { None, Bool, Int, Float, String };
    Kind kind = Kind::None;
    bool flag = false;
    int integer = 0;
    float number = 0.0f;
    std::string text;
    bool operator==(const OperationArgument&) const = default;
};

struct Operation;
class KeyedCurve;

// One call bound in data: an operation, registered by name for a component type (Operations.h),
// on a component found by path when the file is loaded. Nothing is looked up by name at call time.
struct OperationCall {
    Ref<Component> target;
    std::string operation;
    OperationArgument argument;
    const Operation* resolved = nullptr;  // set by the loader (or bindOperation) once target is
};

// A typed reference slot: what it accepts, how to read and set it.
struct RefSlot {
    bool isComponent = false;              // false: a GameObject
    std::function<bool(Object*)> accepts;  // the target has the right type
    std::function<void(Object*)> set;      // nullptr clears
    std::function<Object*()> get;
    const char* typeName = "";
};

struct RefListSlot {
    RefSlot element;  // set/get unused; accepts and typeName describe the elements
    std::function<void(std::size_t)> resize;
    std::function<std::size_t()> size;
    std::function<void(std::size_t, Object*)> set;
    std::function<Object*(std::size_t)> get;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsRefVector : std::false_type {};
template <class T>
struct IsRefVector<std::vector<Ref<T>>> : std::true_type {
    using Target = T;
};

class FieldVisitor {
  public:
    virtual ~FieldVisitor() = default;

    template <class T>
    void field(const char* name, T& value) {
        if constexpr (std::is_enum_v<T>) {
            int i = static_cast<int>(value);
            visit(name, i);
            value = static_cast<T>(i);
        } else if constexpr (IsRef<T>::value) {
            visitRef(name, makeSlot<typename IsRef<T>::Target>(value));
        } else if constexpr (IsRefVector<T>::value) {
            using U = typename IsRefVector<T>::Target;
            RefListSlot slot;
            slot.element = makeSlot<U>(nullptr);
            slot.resize = [&value](std::size_t n) { value.resize(n); };
            slot.size = [&value] { return value.size(); };
            slot.set = [&value](std::size_t i, Object* o) {
                value[i] = Ref<U>(dynamic_cast<U*>(o));
            };
            slot.get = [&value](std::size_t i) -> Object* { return value[i].get(); };
            visitRefList(name, slot);
        } else {
            visit(name, value);
        }
    }

  protected:
    virtual void visit(const char* name, bool& v) = 0;
    virtual void visit(const char* name, int& v) = 0;
    virtual void visit(const char* name, float& v) = 0;
    virtual void visit(const char* name, std::string& v) = 0;
    virtual void visit(const char* name, Vec2& v) = 0;
    virtual void visit(const char* name, Vec3& v) = 0;
    virtual void visit(const char* name, Rgba& v) = 0;
    virtual void visit(const char* name, Color32& v) = 0;
    virtual void visit(const char* name, TemplateRef& v) = 0;
    virtual void visit(const char* name, std::vector<int>& v) = 0;
    virtual void visit(const char* name, std::vector<float>& v) = 0;
    virtual void visit(const char* name, std::vector<std::string>& v) = 0;
    virtual void visit(const char* name, std::vector<Vec2>& v) = 0;
    virtual void visit(const char* name, std::vector<Vec3>& v) = 0;
    virtual void visit(const char* name, std::vector<Rgba>& v) = 0;
    virtual void visit(const char* name, std::vector<TemplateRef>& v) = 0;
    virtual void visitRef(const char* name, const RefSlot& slot) = 0;
    virtual void visitRefList(const char* name, const RefListSlot& slot) = 0;
    // Calls bound in data. Visitors that have no use for them may leave them alone.
    virtual void visit(const char* /*name*/, std::vector<OperationCall>& /*calls*/) {}
    // Curves (KeyedCurve.h), likewise.
    virtual void visit(const char* /*name*/, KeyedCurve& /*curve*/) {}

  private:
    template <class U>
    static RefSlot makeSlot(Ref<U>* target);
    template <class U>
    static RefSlot makeSlot(Ref<U>& target) {
        return makeSlot<U>(&target);
    }
    template <class U>
    static RefSlot makeSlot(std::nullptr_t) {
        return makeSlot<U>(static_cast<Ref<U>*>(nullptr));
    }
};

const char* refTypeName(const std::type_info& type);

template <class U>
RefSlot FieldVisitor::makeSlot(Ref<U>* target) {
    RefSlot slot;
    slot.isComponent = !std::is_same_v<U, GameObject>;
    slot.accepts = [](Object* o) { return dynamic_cast<U*>(o) != nullptr; };
    slot.typeName = refTypeName(typeid(U));
    if (target) {
        slot.set = [target](Object* o) { *target = Ref<U>(dynamic_cast<U*>(o)); };
        slot.get = [target]() -> Object* { return target->get(); };
    }
    return slot;
}

}  // namespace engine
