#pragma once
// The one place where effects are made. When the level is created it instantiates the in-game
// canvases its data lists and the white flash, publishes the ground colours and makes sure two
// runners exist. During play its static operations spawn particles, blood, trails, smoke, bursts,
// explosions and thrown swords from the templates of the scene's single instance.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/Fields.h"

namespace engine {
class GameObject;
}
class Pikselpartikkel;
class Trailpartikkel;

class Spawner : public engine::Component {
  public:
    engine::TemplateRef pixelPrefab;  // a Pikselpartikkel
    engine::TemplateRef bloodPrefab;  // a BloodDrop
    engine::TemplateRef swordPrefab;
    engine::TemplateRef trailPrefab;  // a Trailpartikkel
    engine::TemplateRef smokePrefab;  // a Smoke
    engine::TemplateRef explosionPrefab;
    engine::TemplateRef yellowBurst;
    engine::TemplateRef redBurst;
    engine::TemplateRef whiteBurst;
    engine::TemplateRef ninjaKemboPrefab;

    engine::Rgba tutorialground{};
    engine::Rgba homelandground{};
    engine::Rgba box{};
    engine::Rgba wood{};
    engine::Rgba forestground{};
    engine::Rgba underground{};

    // The in-game canvases (and whatever else a level starts with), made in this order when a
    // level that is not the tutorial starts. Those also named in lastLevelCanvases are made only
    // on level lastLevelNumber of a world.
    std::vector<engine::TemplateRef> canvases;
    std::vector<engine::TemplateRef> lastLevelCanvases;
    int lastLevelNumber = 8;
    engine::TemplateRef WhiteblinkPrefab;

    bool disableWhiteblink = false;

    // Copies of the ground colours, made at start.
    static engine::Rgba tutorialgroundColor;
    static engine::Rgba homelandgroundColor;
    static engine::Rgba boxColor;
    static engine::Rgba woodColor;
    static engine::Rgba forestgroundColor;
    static engine::Rgba undergroundColor;

    // The scene's spawner, looked up on first use and again after a scene change; nullptr when
    // the scene has none, in which case nothing is spawned.
    static Spawner* Instance();
    static void resetStatics();

    // What the level start-up asks of the layers above, which set these when they register their
    // components. Unset: a level that is not the tutorial, number 0; the runners go uncounted.
    struct LevelStart {
        bool tutorial = false;
        int levelNumber = 0;
    };
    static std::function<LevelStart()> levelStart;
    static std::function<std::size_t()> runnerCount;
    // Gives a sword just made from swordPrefab its throw, drawn between the two speeds.
    static std::function<void(engine::GameObject&, engine::Vec2, engine::Vec2)> throwSword;

    void describe(engine::FieldVisitor& v) override;
    void awake() override;

    static engine::GameObject* kembo(engine::Vec3 initPos);
    // Red and white get their own burst; every other colour the yellow one. Gone after 2 s.
    static engine::GameObject* burst(engine::Vec3 pos, engine::Rgba color);

    static Pikselpartikkel* piksel(engine::Vec3 pos, engine::Rgba color, engine::Vec2 speed);
    // A negative life means 10000 steps.
    static Pikselpartikkel* piksel(engine::Vec3 pos, engine::Rgba color, engine::Vec2 speed,
                                   std::int32_t life);
    // Life and acceleration apply only when life >= 0; otherwise the template's stay.
    static Pikselpartikkel* piksel(engine::Vec3 pos, engine::Rgba color, engine::Vec2 speed,
                                   std::int32_t life, engine::Vec2 acceleration);

    // Particles at random points of the box, colours cycled.
    static void pikselpartikler(engine::Vec2 minPos, engine::Vec2 maxPos, int particles,
                                const std::vector<engine::Rgba>& colors, engine::Vec2 minSpeed,
                                engine::Vec2 maxSpeed);
    // Particles at one point, colours cycled.
    static void pikselpartikler(engine::Vec2 pos, int particles,
                                const std::vector<engine::Rgba>& colors, engine::Vec2 minSpeed,
                                engine::Vec2 maxSpeed);
    // A random opaque colour per particle, each channel between the two bounds (r, g, b).
    static void pikselpartikler(engine::Vec2 pos, int particles, engine::Vec3 colorMin,
                                engine::Vec3 colorMax, engine::Vec2 minSpeed,
                                engine::Vec2 maxSpeed);
    // Debris in the colour of a ground kind; unknown kinds are white.
    static void pikselpartikler(engine::Vec2 pos, int particles, const std::string& type,
                                engine::Vec2 minSpeed, engine::Vec2 maxSpeed);
    static void pikselpartikler(engine::Vec2 pos, int particles, engine::Rgba color,
                                engine::Vec2 minSpeed, engine::Vec2 maxSpeed, std::int32_t life);
    static void pikselpartikler(engine::Vec2 pos, int particles, engine::Rgba color,
                                engine::Vec2 minSpeed, engine::Vec2 maxSpeed, std::int32_t life,
                                engine::Vec2 acceleration);

    static Pikselpartikkel* jumpDustParticle(engine::Vec2 pos);
    static Pikselpartikkel* runDustParticle(engine::Vec2 pos, float speedX, bool tutorial);
    static engine::GameObject* explosion(engine::Vec3 pos);
    static void blood(engine::Vec2 pos, int particles, engine::Vec2 minSpeed,
                      engine::Vec2 maxSpeed);
    static Trailpartikkel* trailpartikkel(engine::Vec3 initPos, engine::Rgba color,
                                          std::int32_t lifetime);
    static Trailpartikkel* trailpartikkel(engine::Vec3 initPos, engine::Rgba color,
                                          std::int32_t lifetime, float scale);
    static engine::GameObject* smokepartikkel(engine::Vec3 initPos);
    static engine::GameObject* sword(engine::Vec3 initPos, engine::Vec2 minSpeed,
                                     engine::Vec2 maxSpeed);

    // The colour of a ground kind tag as the ground-type debris uses it.
    static engine::Rgba groundColor(const std::string& type);
    // A point of the box, x drawn before y.
    static engine::Vec2 randomIn(engine::Vec2 lo, engine::Vec2 hi);

  private:
    static engine::GameObject* spawn(const engine::TemplateRef& t, engine::Vec3 pos);
    static engine::Ref<Spawner> instance_;
};
