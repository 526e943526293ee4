/*
 * Collects callbacks in a list created on first use, so hooks may register during static
 * initialisation in any file order.
 */
#include "platform/core/Reset.h"

#include <vector>

namespace engine {

namespace {
std::vector<std::function<void()>>& hooks() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

ResetHook::ResetHook(std::function<void()> fn) {
    hooks().push_back(std::move(fn));
}

void resetStatics() {
    for (auto& fn : hooks()) fn();
}

}  // namespace engine
