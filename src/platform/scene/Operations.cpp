/*
 * Keeps one shared list of named operations, and binds and runs the calls that name them. Binding
 * looks the name up for the target component, settles the argument's kind and leaves a pointer to
 * the list's entry in the call. Running uses that pointer without another lookup, so a call must
 * be bound first.
 */
#include "platform/scene/Operations.h"

namespace engine {

const char* argumentKindName(OperationArgument::Kind kind) {
    switch (kind) {
        case OperationArgument::Kind::None:
            return "nothing";
        case OperationArgument::Kind::Bool:
            return "a bool";
        case OperationArgument::Kind::Int:
            return "an int";
        case OperationArgument::Kind::Float:
            return "a float";
        case OperationArgument::Kind::String:
            return "a string";
    }
    return "?";
}

void OperationRegistry::add(std::unique_ptr<Operation> op) {
    // Registering the same name for the same type again replaces the operation in place, so
    // calls bound to the old entry stay valid.
    for (auto& existing : operations_) {
        if (existing->name == op->name && existing->type == op->type) {
            *existing = std::move(*op);
            return;
        }
    }
    operations_.push_back(std::move(op));
}

const Operation* OperationRegistry::find(const Component& c, std::string_view name) const {
    const Operation* base = nullptr;
    for (const auto& op : operations_) {
        if (op->name != name || !op->accepts(c)) continue;
        // The exact type wins wherever it stands in the list, so a base match is only remembered.
        // Among bases the first registered wins, even over a nearer one.
        if (op->type == std::type_index(typeid(c))) return op.get();
        if (!base) base = op.get();
    }
    return base;
}

bool OperationRegistry::hasName(std::string_view name) const {
    for (const auto& op : operations_)
        if (op->name == name) return true;
    return false;
}

OperationRegistry& operationRegistry() {
    static OperationRegistry instance;
    return instance;
}

bool bindOperation(OperationCall& call, std::string* why) {
    // Cleared first, so that after a failed bind invokeCalls skips the call instead of running an
    // earlier binding.
    call.resolved = nullptr;
    Component* target = call.target.get();
    if (!target) {
        if (why) *why = "no target for operation \"" + call.operation + "\"";
        return false;
    }
    const Operation* op = operationRegistry().find(*target, call.operation);
    if (!op) {
        if (why) *why = "unknown operation \"" + call.operation + "\"";
        return false;
    }
    const auto given = call.argument.kind;
    // A missing argument passes even when the operation takes a value, since invokeCalls may
    // supply it; a value for an operation that takes none is refused.
    if (given != OperationArgument::Kind::None && given != op->argument) {
        // An int literal serves a float operation: JSON does not tell 1 from 1.0.
        if (given == OperationArgument::Kind::Int &&
            op->argument == OperationArgument::Kind::Float) {
            // A float operation's invoker reads number alone, so integer 3 has to become number
            // 3.0 here.
            call.argument.kind = OperationArgument::Kind::Float;
            call.argument.number = static_cast<float>(call.argument.integer);
        } else {
            if (why)
                *why = "operation \"" + call.operation + "\" takes " +
                       argumentKindName(op->argument) + ", given " + argumentKindName(given);
            return false;
        }
    }
    call.resolved = op;
    return true;
}

void invokeCalls(const std::vector<OperationCall>& calls, const OperationArgument* dynamic) {
    for (const OperationCall& call : calls) {
        Component* target = call.target.get();
        if (!target || !call.resolved) continue;
        const Operation& op = *call.resolved;
        // A value from the data beats dynamic; a dynamic of another kind is ignored and the call's
        // own argument goes in.
        if (call.argument.kind == OperationArgument::Kind::None && dynamic &&
            dynamic->kind == op.argument) {
            op.invoke(*target, *dynamic);
        } else {
            op.invoke(*target, call.argument);
        }
    }
}

}  // namespace engine
