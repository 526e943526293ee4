#pragma once
// Operations that data may call, registered per component type by name:
//
//   engine::registerOperation<GameMenuCanvas>("replayClick", &GameMenuCanvas::replayClick);
//   engine::registerOperation<CanvasController>("showCanvas", &CanvasController::showCanvas);
//
// An operation takes nothing, or one bool, int, float or string. An operation registered on a
// base class serves every derived type; one registered on the exact type wins. Register them
// with the component types (the subsystem's register function), before any file is loaded.
//
// A scene or template binds a call as
//   { "target": "GameMenu", "component": "GameMenuCanvas", "operation": "replayClick" }
// or with the component in the path, "target": "GameMenu:GameMenuCanvas"; "argument" gives the
// value of an operation that takes one. The loader refuses an unknown operation, or a wrong
// argument, with the file and the JSON path of the call.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/Fields.h"

namespace engine {

struct Operation {
    std::string name;
    std::type_index type = typeid(void);
    OperationArgument::Kind argument = OperationArgument::Kind::None;
    std::function<bool(const Component&)> accepts;
    std::function<void(Component&, const OperationArgument&)> invoke;
};

const char* argumentKindName(OperationArgument::Kind kind);

class OperationRegistry {
  public:
    template <class T>
    void add(const std::string& name, void (T::*fn)()) {
        auto op = make<T>(name);
        op->invoke = [fn](Component& c, const OperationArgument&) { (static_cast<T&>(c).*fn)(); };
        add(std::move(op));
    }
    template <class T, class A>
    void add(const std::string& name, void (T::*fn)(A)) {
        using Arg = std::remove_cvref_t<A>;
        auto op = make<T>(name);
        op->argument = kindOf<Arg>();
        op->invoke = [fn](Component& c, const OperationArgument& a) {
            (static_cast<T&>(c).*fn)(argumentAs<Arg>(a));
        };
        add(std::move(op));
    }

    // The operation called name that applies to c: the one of c's exact type, else the first
    // registered for a base of it. nullptr when there is none.
    const Operation* find(const Component& c, std::string_view name) const;
    bool hasName(std::string_view name) const;

  private:
    void add(std::unique_ptr<Operation> op);
    template <class T>
    static std::unique_ptr<Operation> make(const std::string& name) {
        auto op = std::make_unique<Operation>();
        op->name = name;
        op->type = std::type_index(typeid(T));
        op->accepts = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
        return op;
    }
    template <class Arg>
    static constexpr OperationArgument::Kind kindOf() {
        if constexpr (std::is_same_v<Arg, bool>)
            return OperationArgument::Kind::Bool;
        else if constexpr (std::is_same_v<Arg, int>)
            return OperationArgument::Kind::Int;
        else if constexpr (std::is_same_v<Arg, float>)
            return OperationArgument::Kind::Float;
        else {
            static_assert(std::is_same_v<Arg, std::string>, "bool, int, float or string");
            return OperationArgument::Kind::String;
        }
    }
    template <class Arg>
    static decltype(auto) argumentAs(const OperationArgument& a) {
        if constexpr (std::is_same_v<Arg, bool>)
            return a.flag;
        else if constexpr (std::is_same_v<Arg, int>)
            return a.integer;
        else if constexpr (std::is_same_v<Arg, float>)
            return a.number;
        else
            return (a.text);
    }

    std::vector<std::unique_ptr<Operation>> operations_;  // stable addresses: calls point here
};

OperationRegistry& operationRegistry();

template <class T>
void registerOperation(const std::string& name, void (T::*fn)()) {
    operationRegistry().add(name, fn);
}
template <class T, class A>
void registerOperation(const std::string& name, void (T::*fn)(A)) {
    operationRegistry().add(name, fn);
}

// Binds a call from code: false (and a message in why) when the target has no such operation or
// the argument is of the wrong kind.
bool bindOperation(OperationCall& call, std::string* why = nullptr);

// Runs the calls in order. A call whose target is gone is skipped. An operation that takes a
// value the call's data does not give receives `dynamic` when it is of the right kind (a
// toggle passes its new state), else the default of its kind.
void invokeCalls(const std::vector<OperationCall>& calls,
                 const OperationArgument* dynamic = nullptr);

}  // namespace engine
