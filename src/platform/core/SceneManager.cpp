// Scene loading of the engine: replacing, additive and background loads, applied at the end of a
// frame so that no object disappears in the middle of the frame's hooks.
#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/interface/EventSystem.h"
#include "platform/scene/SceneLoader.h"

namespace engine {

namespace {
struct HeldLoad {
    std::shared_ptr<AsyncSceneLoad> op;
    BuiltObjects built;
};
// Background loads parsed and waiting for activation.
std::vector<HeldLoad>& heldLoads() {
    static std::vector<HeldLoad> held;
    return held;
}
ResetHook heldReset([] { heldLoads().clear(); });
}  // namespace

void Engine::noteRequest(const std::string& name) {
    const EventSystem& events = eventSystem();
    sceneRequests_.push_back({name, events.lastClickedPath(), time_.frameCount});
}

void Engine::loadScene(const std::string& name, LoadSceneMode mode) {
    noteRequest(name);
    pendingLoads_.push_back({name, mode, nullptr});
}

std::shared_ptr<AsyncSceneLoad> Engine::loadSceneAsync(const std::string& name,
                                                       LoadSceneMode mode) {
    noteRequest(name);
    auto op = std::make_shared<AsyncSceneLoad>();
    op->sceneName = name;
    op->mode = mode;
    HeldLoad held{op, {}};
    std::string error;
    if (!buildScene(dataDir_, name, held.built, error)) {
        log().error(error);
        op->failed = true;
        op->isDone = true;
        return op;
    }
    op->progress = 0.9f;
    heldLoads().push_back(std::move(held));
    return op;
}

void Engine::unloadScene(const std::string& name) {
    pendingUnloads_.push_back(name);
}

bool Engine::loadSceneNow(const std::string& name, LoadSceneMode mode, std::string* error) {
    BuiltObjects built;
    std::string message;
    if (!buildScene(dataDir_, name, built, message)) {
        if (error) *error = message;
        return false;
    }
    activateBuiltScene(name, std::move(built), mode);
    return true;
}

void Engine::activateBuiltScene(const std::string& name, BuiltObjects built, LoadSceneMode mode) {
    Scene* target = nullptr;
    if (mode == LoadSceneMode::Single) {
        if (activeScene_ == keptScene_ || !activeScene_) activeScene_ = createScene(name);
        // Index loop: destruction hooks may create scenes.
        for (std::size_t i = 0; i < scenes_.size(); ++i) {
            Scene* s = scenes_[i].get();
            if (s != keptScene_ && s->isLoaded) unloadSceneObjects(s);
        }
        // Objects created by those hooks belong to no scene that stays; move them to the active
        // one rather than leave them pointing at a freed scene.
        for (auto& o : objects_)
            if (o->alive() && o->scene_ != keptScene_) o->scene_ = activeScene_;
        std::erase_if(scenes_, [&](const auto& s) {
            return s.get() != keptScene_ && s.get() != activeScene_;
        });
        activeScene_->name = name;  // the one scene object is reused, so pointers to it stay valid
        activeScene_->isLoaded = true;
        target = activeScene_;
    } else {
        target = createScene(name);
    }
    scenesEntered_.push_back(name);
    // A click in the scene left behind asked for nothing in this one.
    eventSystem().forgetClick();
    std::vector<GameObject*> kept = std::move(built.kept);
    adopt(std::move(built.objects), target);
    for (GameObject* o : kept)
        if (o->alive()) dontDestroyOnLoad(o);
}

void Engine::applyPendingSceneLoads() {
    for (const auto& name : pendingUnloads_) {
        Scene* s = sceneByName(name);
        if (!s || s == keptScene_) continue;
        unloadSceneObjects(s);
        if (s == activeScene_) {
            s->name = "Untitled";
        } else {
            s->isLoaded = false;
        }
    }
    pendingUnloads_.clear();

    auto& held = heldLoads();
    for (auto it = held.begin(); it != held.end();) {
        if (!it->op->allowSceneActivation) {
            ++it;
            continue;
        }
        HeldLoad h = std::move(*it);
        it = held.erase(it);
        activateBuiltScene(h.op->sceneName, std::move(h.built), h.op->mode);
        h.op->progress = 1.0f;
        h.op->isDone = true;
        it = held.begin();  // adopt() may have queued or released other loads
    }

    // Only the last replacing load of a frame counts; additive ones all apply.
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const bool laterSingle =
            std::any_of(loads.begin() + static_cast<long>(i) + 1, loads.end(),
                        [](const PendingLoad& p) { return p.mode == LoadSceneMode::Single; });
        if (loads[i].mode == LoadSceneMode::Single && laterSingle) continue;
        std::string error;
        if (!loadSceneNow(loads[i].name, loads[i].mode, &error)) log().error(error);
    }
}

}  // namespace engine
