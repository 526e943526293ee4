#pragma once
// Unloads one set of scenes and loads another additively, reporting progress. Load sequences of
// all loaders run one after another: a second one waits until the first has finished.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Coroutine.h"

namespace engine {
struct AsyncSceneLoad;
}

namespace Orvik {

class SceneLoader {
  public:
    std::vector<std::string> scenesToUnload;
    std::vector<std::string> scenesToLoad;
    bool allowSceneActivation = true;
    std::vector<std::shared_ptr<engine::AsyncSceneLoad>> loadedScenes;  // every load started
    static bool loadingScenes;

    void Reset(std::vector<std::string> from, std::vector<std::string> to);
    void UpdateScenes(const std::string& from, const std::string& to);

    // A sequence for the caller to run on one of its components. The loader must outlive it.
    engine::Task Load(float startingLoad, std::function<void(float)> progress = nullptr,
                      std::function<void()> completed = nullptr);
    void ActivateScenes();

    // The value reported when scene i of n is done: i / n, so the last reports (n - 1) / n.
    static float endValue(std::size_t i, std::size_t n) {
        return static_cast<float>(i) / static_cast<float>(n);
    }
};

}  // namespace Orvik
