#pragma once
// Runs the splash: loads the next scene in the background, plays the whole splash 1.2 times
// faster, raises the water, and hands over after its 9.8 s of scaled time. A tap, a click, Escape
// or a controller button hands over at once.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace engine {
class GameObject;
struct AsyncSceneLoad;
}  // namespace engine

class SplashAnimManager : public engine::Component {
  public:
    std::string loadLevelWithName = "MainMenu";
    engine::Ref<engine::GameObject> water;
    std::shared_ptr<engine::AsyncSceneLoad> loader;

    // Added to the delays of the logo's animations.
    static constexpr float START_DELAY = 4.0f;
    static constexpr float kTimeScale = 1.2f;
    static constexpr float kHandOverSeconds = 9.8f;  // scaled
    static constexpr float kWaterSpeed = 20.0f;      // units per second of frame time

    // Replaces the scene's loadLevelWithName when set: a launch setting (--classic), so it is
    // kept across engine resets.
    static inline std::string nextSceneOverride;
    static constexpr const char* kClassicMenu = "GUI_MainMenuAnimated";
    // Makes the classic menu the splash's next scene; false, with the reason, when the data
    // folder has no such scene.
    static bool chooseClassicMenu(const std::string& dataDir, std::string& error);

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    // Lets the loaded scene in now and gives the clock back its normal pace.
    void skip();
    void yUpdate(float y);

    static void registerOperations();

  private:
    engine::Task handOver();
    bool skipAsked() const;
    bool handedOver_ = false;
};
