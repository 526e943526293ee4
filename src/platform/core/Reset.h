#pragma once
// Process-wide state (static fields of game classes, engine singletons) registers a reset here,
// so that every test and every simulated run starts from a fresh process state.
#include <functional>

namespace engine {

// Registers fn to run on every resetStatics(). Meant for namespace-scope statics:
//   static engine::ResetHook hook([] { Scorekeeping::resetStatics(); });
struct ResetHook {
    explicit ResetHook(std::function<void()> fn);
};

void resetStatics();

}  // namespace engine
