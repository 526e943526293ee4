/*
 * Runs the splash from start(), which launches the handOver() coroutine and the tween that raises
 * the water. handOver() loads the next scene in the background, holds back its activation, speeds
 * up the clock and calls skip() when its wait ends. update() drifts the water and polls for input
 * that calls the same skip(), so a timed end and an early one take one path. skip() does nothing
 * until the loader exists, and handedOver_ makes later calls no-ops.
 */
#include "ui/splash/SplashAnimManager.h"

#include <filesystem>

#include "platform/animation/Tween.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/media/Input.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"

void SplashAnimManager::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("loadLevelWithName", loadLevelWithName);
}

void SplashAnimManager::registerOperations() {
    engine::registerOperation<SplashAnimManager>("skip", &SplashAnimManager::skip);
}

void SplashAnimManager::start() {
    engine::time().targetFrameRate = 60;
    water = engine::Engine::get().find("Water");
    // Must come before handOver() reads loadLevelWithName for its load.
    if (!nextSceneOverride.empty()) loadLevelWithName = nextSceneOverride;
    startCoroutine(handOver());
    if (!water) return;
    engine::GameObject* w = water.get();
    engine::tweens()
        .value(
            w->transform().position().y, 5.5f, 1.5f, [this](float y) { yUpdate(y); }, gameObject())
        .delay(3.5f)
        .ease(engine::Ease::InCubic);
}

// Reads the position afresh and changes y alone, so the sideways drift added by update() survives
// the rise.
void SplashAnimManager::yUpdate(float y) {
    if (!water) return;
    engine::Vec3 p = water->transform().position();
    p.y = y;
    water->transform().setPosition(p);
}

void SplashAnimManager::update() {
    if (water) {
        engine::Vec3 p = water->transform().position();
        p.x += kWaterSpeed * engine::time().deltaTime;
        water->transform().setPosition(p);
    }
    if (skipAsked()) skip();
}

// Keys and controller buttons; taps and clicks reach skip() through the splash's full-screen
// button, which is also its canvas's cancel button (Escape, Start).
bool SplashAnimManager::skipAsked() const {
    const engine::Input& in = engine::input();
    using engine::Key;
    if (in.getKeyDown(Key::Space) || in.getKeyDown(Key::Return)) return true;
    for (int k = static_cast<int>(Key::JoystickButton0);
         k <= static_cast<int>(Key::JoystickButton9); ++k)
        if (in.getKeyDown(static_cast<Key>(k))) return true;
    return false;
}

engine::Task SplashAnimManager::handOver() {
    loader = engine::Engine::get().loadSceneAsync(loadLevelWithName);
    // Held back so that a load finishing early does not end the splash; skip() lifts this.
    loader->allowSceneActivation = false;
    engine::time().timeScale = kTimeScale;
    // At 1.2 times the normal pace, 9.8 scaled seconds pass in about 8.2 real ones.
    co_await engine::waitSeconds(kHandOverSeconds);
    skip();
}

void SplashAnimManager::skip() {
    if (handedOver_ || !loader) return;
    handedOver_ = true;
    loader->allowSceneActivation = true;
    engine::time().timeScale = 1.0f;
}

bool SplashAnimManager::chooseClassicMenu(const std::string& dataDir, std::string& error) {
    const std::filesystem::path scene =
        std::filesystem::path(dataDir) / "scenes" / (std::string(kClassicMenu) + ".json");
    // With an error_code, a path that cannot be examined counts as no file instead of throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(scene, ec)) {
        error =
            "--classic: the classic menu is not in this data folder (no " + scene.string() + ")";
        return false;
    }
    nextSceneOverride = kClassicMenu;
    return true;
}
