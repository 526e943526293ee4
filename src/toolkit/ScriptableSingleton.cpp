/*
 * Owns the process-wide asset list and the generation number that tells cached singletons when
 * their pointers have gone stale. The list starts with a BuildVersion carrying the compiled-in
 * number, and a reset empties it and builds it again.
 */
#include "toolkit/ScriptableSingleton.h"

#include "platform/core/Reset.h"

#ifndef TAMBERLO_VERSION
// Used when the build defines no version of its own.
#define TAMBERLO_VERSION "0.0"
#endif
#ifndef TAMBERLO_BUILD_NUMBER
#define TAMBERLO_BUILD_NUMBER 0
#endif

namespace Orvik {

namespace {
std::uint64_t& generationCounter() {
    // Starts at 1 while each singleton's cached generation starts at 0, so the first Instance()
    // call refreshes its cache.
    static std::uint64_t g = 1;
    return g;
}
std::vector<std::unique_ptr<ScriptableObject>> builtAssets() {
    std::vector<std::unique_ptr<ScriptableObject>> list;
    auto build = std::make_unique<BuildVersion>();
    build->setNumber(builtNumber());
    list.push_back(std::move(build));
    return list;
}
engine::ResetHook assetsReset([] { Assets::resetToBuilt(); });
}  // namespace

std::vector<std::unique_ptr<ScriptableObject>>& Assets::loaded() {
    // Built on first use, so callers need not care about the order of static initialisation.
    static std::vector<std::unique_ptr<ScriptableObject>> list = builtAssets();
    return list;
}

std::uint64_t Assets::generation() {
    return generationCounter();
}

void Assets::load(std::unique_ptr<ScriptableObject> asset) {
    loaded().push_back(std::move(asset));
}

void Assets::unloadAll() {
    loaded().clear();
    // Clearing destroyed the assets; without this step Instance() would return a dangling pointer.
    ++generationCounter();
}

void Assets::resetToBuilt() {
    unloadAll();
    loaded() = builtAssets();
}

const char* applicationVersion() {
    return TAMBERLO_VERSION;
}

int builtNumber() {
    return TAMBERLO_BUILD_NUMBER;
}

std::string versionString() {
    return std::string(applicationVersion()) + "." + std::to_string(builtNumber());
}

}  // namespace Orvik
