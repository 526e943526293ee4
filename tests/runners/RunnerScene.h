#pragma once
// A level built in code for the runner and input tests: platforms and zones, the registry, and the
// two runners of the runner template, started and released from the intro.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/media/Audio.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneLoader.h"
#include "platform/storage/Prefs.h"
#include "presentation/EffectComponents.h"
#include "presentation/Spawner.h"
#include "progression/Level.h"
#include "progression/LevelAchievements.h"
#include "progression/Scorekeeping.h"
#include "progression/WorldsManager.h"
#include "runners/NinjaKembo.h"
#include "runners/RunnerComponents.h"
#include "sim/EdgeOutline.h"
#include "sim/FunGridManager.h"
#include "sim/ObstacleComponent.h"
#include "sim/PlatformComponent.h"
#include "sim/SimComponents.h"
#include "sim/ZoneComponent.h"

namespace runners_test {

using engine::Vec2;

class RunnerScene {
  public:
    engine::Engine engine;         // first: its construction resets every static
    NinjaKembo* first = nullptr;   // kemboNumber 0, starts at x -5150
    NinjaKembo* second = nullptr;  // kemboNumber 1, starts at x -5450

    RunnerScene() {
        auto& registry = engine::componentRegistry();
        engine::registerPlatformComponents(registry);
        registerSimComponents(registry);
        registerRunnerComponents(registry);
        registerEffectComponents(registry);
        engine::prefs().openInMemory();
        level_ = WorldsManager::Instance().GetLevelInWorld(1, 1);
        if (level_ && level_->levelAchievements) level_->levelAchievements->Reset();
        Scorekeeping::currentLevel = level_;
    }

    // A straight platform from a to b, in world units.
    PlatformComponent* platform(Vec2 a, Vec2 b, std::vector<std::string> kinds = {}) {
        return edge<PlatformComponent>("Platform", a, {{0.0f, 0.0f}, b - a}, std::move(kinds));
    }
    // A square zone of the given half size around a point.
    ZoneComponent* zone(Vec2 centre, float half, std::vector<std::string> kinds) {
        return edge<ZoneComponent>("Zone", centre,
                                   {{-half, -half}, {half, -half}, {half, half}, {-half, half}},
                                   std::move(kinds));
    }

    // A zone with its own outline around its position.
    ZoneComponent* zone(Vec2 at, std::vector<Vec2> outline, std::vector<std::string> kinds) {
        return edge<ZoneComponent>("Zone", at, std::move(outline), std::move(kinds));
    }
    // A straight obstacle from a to b, optionally under a parent object.
    ObstacleComponent* obstacle(Vec2 a, Vec2 b, std::vector<std::string> kinds = {},
                                engine::GameObject* parent = nullptr) {
        ObstacleComponent* o =
            edge<ObstacleComponent>("Obstacle", a, {{0.0f, 0.0f}, b - a}, std::move(kinds));
        if (parent) o->transform().setParent(&parent->transform());
        return o;
    }

    // The effect spawner with the game's effect templates (swords, blood, particles, bursts).
    Spawner* effects() {
        Spawner* s = engine::createObject("Spawner")->addComponent<Spawner>();
        s->pixelPrefab = {"Pixel"};
        s->bloodPrefab = {"Blood"};
        s->swordPrefab = {"Sword"};
        s->trailPrefab = {"Trail"};
        s->smokePrefab = {"Smoke"};
        s->explosionPrefab = {"Explosion"};
        s->yellowBurst = {"YellowBurst"};
        s->redBurst = {"RedBurst"};
        s->whiteBurst = {"WhiteBurst"};
        s->disableWhiteblink = true;
        return s;
    }

    template <class T>
    static int count() {
        return static_cast<int>(engine::findObjectsOfType<T>().size());
    }
    static int countNamed(const std::string& name) {
        int n = 0;
        for (const auto& o : engine::Engine::get().objects())
            if (o->alive() && !o->destroyPending() && o->name == name) ++n;
        return n;
    }

    // The registry, then the two runners at the given x (their order decides which leads), run
    // until both have started, and released from the intro.
    // `between` makes objects that start after the first runner and before the second.
    void start(float xA = 10.0f, float xB = 0.0f, const std::function<void()>& between = {}) {
        engine::createObject("Registry")->addComponent<FunGridManager>();
        a = spawnRunner("NinjaA", xA);
        if (between) between();
        b = spawnRunner("NinjaB", xB);
        engine.frame();
        first = a && a->kemboNumber == 0 ? a : b;
        second = first == a ? b : a;
        for (NinjaKembo* r : {a, b})
            if (r) r->intropause = false;
        played();
    }

    static NinjaKembo* spawnRunner(const std::string& name, float x) {
        engine::GameObject* o = engine::instantiate("Runner", {x, 95.0f, 0.0f});
        if (!o) return nullptr;
        o->name = name;
        return o->getComponent<NinjaKembo>();
    }

    // Runs frames until n more fixed steps have run (a headless frame holds at most one).
    void steps(int n = 1) {
        const std::uint64_t target = engine.time().fixedStepCount + static_cast<std::uint64_t>(n);
        while (engine.time().fixedStepCount < target) engine.frame();
    }
    // Steps until the condition holds; the number of steps, or -1 after `limit`.
    int stepsUntil(const std::function<bool()>& done, int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            steps();
            if (done()) return i;
        }
        return -1;
    }

    LevelAchievements& counters() { return *level_->levelAchievements; }

    // Names of the sound items played since the last call.
    static std::vector<std::string> played() {
        std::vector<std::string> out;
        auto& calls = engine::audio().recorder()->calls;
        for (const auto& c : calls)
            if (c.op == "play") out.push_back(c.name);
        calls.clear();
        return out;
    }

    // The runner has just taken off: airborne with the take-off speed.
    static bool tookOff(const NinjaKembo& r) { return !r.platform && r.speed.y == r.jumpY; }

    NinjaKembo* a = nullptr;  // created first
    NinjaKembo* b = nullptr;

  private:
    template <class T>
    T* edge(const std::string& name, Vec2 at, std::vector<Vec2> points,
            std::vector<std::string> kinds) {
        engine::GameObject* o = engine::createObject(name);
        o->transform().localPosition = {at.x, at.y, 0.0f};
        o->addComponent<EdgeOutline>()->points = std::move(points);
        T* e = o->addComponent<T>();
        e->kinds = std::move(kinds);
        return e;
    }

    Level* level_ = nullptr;
};

}  // namespace runners_test
