#include "toolkit/SceneLoader.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Reset.h"

namespace Orvik {

bool SceneLoader::loadingScenes = false;

namespace {
engine::ResetHook loaderReset([] { SceneLoader::loadingScenes = false; });
}

void SceneLoader::Reset(std::vector<std::string> from, std::vector<std::string> to) {
    scenesToUnload = std::move(from);
    scenesToLoad = std::move(to);
}

void SceneLoader::UpdateScenes(const std::string& from, const std::string& to) {
    scenesToUnload = {from};
    scenesToLoad = {to};
}

void SceneLoader::ActivateScenes() {
    for (const auto& op : loadedScenes) op->allowSceneActivation = true;
}

engine::Task SceneLoader::Load(float startingLoad, std::function<void(float)> progress,
                               std::function<void()> completed) {
    auto report = [&progress](float value) {
        if (progress) progress(value);
    };
    while (loadingScenes) co_await engine::nextFrame();
    loadingScenes = true;
    // A sequence ended early (its component destroyed, say by the very unload it asked for) must
    // not leave every later loader waiting for ever.
    struct ClearOnExit {
        ~ClearOnExit() { loadingScenes = false; }
    } clearOnExit;
    engine::Engine& engine = engine::Engine::get();
    for (const std::string& name : scenesToUnload) {
        engine::log().message("UNLOADING scene: " + name);
        engine.unloadScene(name);
    }
    // Unloads apply at the end of the frame; the next frame sees them gone.
    co_await engine::nextFrame();
    const std::size_t n = scenesToLoad.size();
    for (std::size_t i = 0; i < n; ++i) {
        const std::string name = scenesToLoad[i];
        const float end = endValue(i, n);
        // The debug overlay is loaded once, by whoever shows it, never again by a loader.
        if (name.find("Debug") != std::string::npos) continue;
        if (const engine::Scene* loaded = engine.sceneByName(name); loaded && loaded->isLoaded) {
            report(end);
            continue;
        }
        engine::log().message("loading scene: '" + name + "', index: '-1', path: 'scenes/" + name +
                              ".json', sceneName: '" + name + "'");
        auto op = engine.loadSceneAsync(name, engine::LoadSceneMode::Additive);
        op->allowSceneActivation = allowSceneActivation;
        loadedScenes.push_back(op);
        while (!op->isDone) {
            report(engine::lerpUnclamped(startingLoad, end, op->progress));
            if (!op->allowSceneActivation && op->progress >= 0.9f) break;
            co_await engine::nextFrame();
        }
        report(end);
    }
    loadingScenes = false;
    if (completed) completed();
}

}  // namespace Orvik
