/*
 * Prepares a level when its component wakes, then serves static requests for effects. Start-up
 * records the instance, makes canvases and the flash, publishes the ground colours and tops the
 * runners up to two, in that order. Later requests find the instance through Instance(), pick one
 * of its templates, instantiate it and, for particles, blood and trails, initialise the component
 * found on the new object. Colours, instance and the three hooks are static, so callers need no
 * reference to the spawner. Requests made without a spawner or template create nothing.
 */
#include "presentation/Spawner.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reset.h"
#include "platform/scene/SceneLoader.h"
#include "presentation/BloodDrop.h"
#include "presentation/Comfort.h"
#include "presentation/Pikselpartikkel.h"
#include "presentation/Trailpartikkel.h"

using engine::Rgba;
using engine::Vec2;
using engine::Vec3;

engine::Rgba Spawner::tutorialgroundColor{};
engine::Rgba Spawner::homelandgroundColor{};
engine::Rgba Spawner::boxColor{};
engine::Rgba Spawner::woodColor{};
engine::Rgba Spawner::forestgroundColor{};
engine::Rgba Spawner::undergroundColor{};
engine::Ref<Spawner> Spawner::instance_;
// The three hooks are filled in from outside this class and are not touched by resetStatics, so
// they outlast a reset. Each is tested for being set before it is relied on.
std::function<Spawner::LevelStart()> Spawner::levelStart;
std::function<std::size_t()> Spawner::runnerCount;
std::function<void(engine::GameObject&, Vec2, Vec2)> Spawner::throwSword;

// Clears what the last level published: the six colours return to their default value and the
// instance is looked up anew.
void Spawner::resetStatics() {
    tutorialgroundColor = homelandgroundColor = boxColor = woodColor = forestgroundColor =
        undergroundColor = Rgba{};
    instance_.reset();
}

static engine::ResetHook spawnerReset([] { Spawner::resetStatics(); });

// The strings are the names the visitor is given for each field. Renaming a member does not
// require changing its string, and a new field must be added here for the visitor to see it.
void Spawner::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("pixelPrefab", pixelPrefab);
    v.field("bloodPrefab", bloodPrefab);
    v.field("swordPrefab", swordPrefab);
    v.field("trailPrefab", trailPrefab);
    v.field("smokePrefab", smokePrefab);
    v.field("explosionPrefab", explosionPrefab);
    v.field("yellowBurst", yellowBurst);
    v.field("redBurst", redBurst);
    v.field("whiteBurst", whiteBurst);
    v.field("ninjaKemboPrefab", ninjaKemboPrefab);
    v.field("tutorialground", tutorialground);
    v.field("homelandground", homelandground);
    v.field("box", box);
    v.field("wood", wood);
    v.field("forestground", forestground);
    v.field("underground", underground);
    v.field("canvases", canvases);
    v.field("lastLevelCanvases", lastLevelCanvases);
    v.field("lastLevelNumber", lastLevelNumber);
    v.field("WhiteblinkPrefab", WhiteblinkPrefab);
    v.field("disableWhiteblink", disableWhiteblink);
}

// The search runs only while the reference is empty and an engine exists. During play awake() has
// normally filled it already.
Spawner* Spawner::Instance() {
    if (!instance_ && engine::Engine::exists()) instance_ = engine::findObjectOfType<Spawner>();
    return instance_.get();
}

// An empty template is treated as an effect the scene leaves out: nothing is made and nothing is
// logged. Callers must therefore be ready for nullptr.
engine::GameObject* Spawner::spawn(const engine::TemplateRef& t, Vec3 pos) {
    if (t.empty()) return nullptr;
    return engine::instantiate(t.name, pos);
}

// The level's start-up runs here rather than in start(): every object of a scene is awake before
// any of them starts, so the canvases, the white flash and the runners made here are there for
// the camera target, the level frame and the input whatever order the scene lists them in.
void Spawner::awake() {
    // Set before anything is made, because kembo() below goes through Instance() and should find
    // this spawner without a search.
    instance_ = this;

    const LevelStart level = levelStart ? levelStart() : LevelStart{};
    if (!level.tutorial) {
        // With lastLevelNumber 8, level 8 makes every canvas in the list, while level 3 skips
        // those also found in lastLevelCanvases. Without the hook the level number is 0, which
        // counts as an ordinary level unless lastLevelNumber is 0.
        const bool last = level.levelNumber == lastLevelNumber;
        for (const engine::TemplateRef& canvas : canvases) {
            const bool lastOnly = std::find(lastLevelCanvases.begin(), lastLevelCanvases.end(),
                                            canvas) != lastLevelCanvases.end();
            if (last || !lastOnly) spawn(canvas, {});
        }
    }

    if (!disableWhiteblink)
        if (engine::GameObject* blink = spawn(WhiteblinkPrefab, {})) {
            blink->name = "whiteblink";
            // Made all the same, so the level's objects do not depend on the setting.
            if (comfort::reducedMotion()) blink->setActive(false);
        }

    // groundColor() reads these static copies, not the fields, so a field changed after this point
    // has no effect on debris.
    tutorialgroundColor = tutorialground;
    homelandgroundColor = homelandground;
    boxColor = box;
    woodColor = wood;
    forestgroundColor = forestground;
    undergroundColor = underground;

    // Stops when the template makes no runner, so a broken template cannot spin forever.
    for (std::size_t n = runnerCount ? runnerCount() : 2; n < 2;) {
        engine::GameObject* made = kembo(Vec3{static_cast<float>(n), 0.0f, 0.0f});
        const std::size_t now = runnerCount();
        // An object alone is not enough: the count must have grown too, or the loop would repeat
        // with the same n.
        if (!made || now <= n) {
            engine::log().error(ninjaKemboPrefab.empty()
                                    ? "Spawner: fewer than two runners and no runner template"
                                    : "Spawner: the runner template \"" + ninjaKemboPrefab.name +
                                          "\" made no runner");
            break;
        }
        // Takes the fresh count instead of adding one, so a template that brings two runners ends
        // the loop at once.
        n = now;
    }
}

engine::GameObject* Spawner::kembo(Vec3 initPos) {
    Spawner* s = Instance();
    return s ? spawn(s->ninjaKemboPrefab, initPos) : nullptr;
}

engine::GameObject* Spawner::burst(Vec3 pos, Rgba color) {
    Spawner* s = Instance();
    if (!s) return nullptr;
    // The comparison is exact and includes alpha, so a half-transparent red gets the yellow burst.
    const engine::TemplateRef& t = color == Rgba{1.0f, 0.0f, 0.0f, 1.0f}   ? s->redBurst
                                   : color == Rgba{1.0f, 1.0f, 1.0f, 1.0f} ? s->whiteBurst
                                                                           : s->yellowBurst;
    engine::GameObject* o = spawn(t, pos);
    if (o) engine::destroy(o, 2.0f);
    return o;
}

// Each coordinate is drawn in its own statement, which fixes the order: the same generator
// sequence gives the same point.
Vec2 Spawner::randomIn(Vec2 lo, Vec2 hi) {
    engine::Random& rng = engine::random();
    const float x = rng.range(lo.x, hi.x);
    const float y = rng.range(lo.y, hi.y);
    return {x, y};
}

namespace {
// Repeats the checks of Spawner::spawn, which is private and cannot be called from this free
// function. The result is also nullptr when the template's object carries no Pikselpartikkel.
Pikselpartikkel* makePixel(Vec3 pos) {
    Spawner* s = Spawner::Instance();
    if (!s || s->pixelPrefab.empty()) return nullptr;
    engine::GameObject* o = engine::instantiate(s->pixelPrefab.name, pos);
    return o ? o->getComponent<Pikselpartikkel>() : nullptr;
}

// Callers pick a colour with i % colors.size(), so an empty list has to be refused before the loop
// or it would divide by zero.
bool haveColors(const std::vector<Rgba>& colors) {
    if (!colors.empty()) return true;
    engine::log().error("Spawner.pikselpartikler: no colours given, nothing spawned");
    return false;
}

// Pure black, or white one time in two.
Rgba blackOrWhite() {
    // The integer range leaves out its upper bound, so the draw is 0 or 1.
    return engine::random().range(0, 2) == 0 ? Rgba{1, 1, 1, 1} : Rgba{0, 0, 0, 1};
}

// Spreads dust up to 12 to either side and 5 to 20 higher in y. From (100, 50) a particle starts
// with x between 88 and 112 and y between 55 and 70.
Vec3 dustPosition(Vec2 pos) {
    engine::Random& rng = engine::random();
    const float x = pos.x + rng.range(-12.0f, 12.0f);
    const float y = pos.y + rng.range(5.0f, 20.0f);
    return {x, y, 0.0f};
}
}  // namespace

Pikselpartikkel* Spawner::piksel(Vec3 pos, Rgba color, Vec2 speed) {
    return piksel(pos, color, speed, 10000);
}

Pikselpartikkel* Spawner::piksel(Vec3 pos, Rgba color, Vec2 speed, std::int32_t life) {
    Pikselpartikkel* p = makePixel(pos);
    // Only a negative life is replaced; a life of 0 is passed on as it is.
    if (p) p->init(color, speed, life < 0 ? 10000 : life);
    return p;
}

Pikselpartikkel* Spawner::piksel(Vec3 pos, Rgba color, Vec2 speed, std::int32_t life,
                                 Vec2 acceleration) {
    Pikselpartikkel* p = makePixel(pos);
    if (!p) return nullptr;
    // Unlike the overload above, a negative life is not turned into 10000 here: the shorter init
    // is called and the acceleration is dropped with it.
    if (life >= 0)
        p->init(color, speed, life, acceleration);
    else
        p->init(color, speed);
    return p;
}

void Spawner::pikselpartikler(Vec2 minPos, Vec2 maxPos, int particles,
                              const std::vector<Rgba>& colors, Vec2 minSpeed, Vec2 maxSpeed) {
    // The count is tested first, so asking for no particles with no colours is not logged as an
    // error.
    if (particles <= 0 || !haveColors(colors)) return;
    for (int i = 0; i < particles; ++i) {
        const Vec2 at = randomIn(minPos, maxPos);
        const Vec2 speed = randomIn(minSpeed, maxSpeed);
        // With three colours, five particles take colours 0, 1, 2, 0, 1.
        piksel(Vec3{at.x, at.y, 0.0f}, colors[static_cast<std::size_t>(i) % colors.size()], speed);
    }
}

void Spawner::pikselpartikler(Vec2 pos, int particles, const std::vector<Rgba>& colors,
                              Vec2 minSpeed, Vec2 maxSpeed) {
    if (particles <= 0 || !haveColors(colors)) return;
    for (int i = 0; i < particles; ++i) {
        const Vec2 speed = randomIn(minSpeed, maxSpeed);
        piksel(Vec3{pos.x, pos.y, 0.0f}, colors[static_cast<std::size_t>(i) % colors.size()],
               speed);
    }
}

// The three channels are drawn independently, so colours fill the whole box between the bounds
// instead of lying on a blend from one to the other. A count of zero or less simply skips the
// loop.
void Spawner::pikselpartikler(Vec2 pos, int particles, Vec3 colorMin, Vec3 colorMax, Vec2 minSpeed,
                              Vec2 maxSpeed) {
    engine::Random& rng = engine::random();
    for (int i = 0; i < particles; ++i) {
        const Vec2 speed = randomIn(minSpeed, maxSpeed);
        const float r = rng.range(colorMin.x, colorMax.x);
        const float g = rng.range(colorMin.y, colorMax.y);
        const float b = rng.range(colorMin.z, colorMax.z);
        piksel(Vec3{pos.x, pos.y, 0.0f}, Rgba{r, g, b, 1.0f}, speed);
    }
}

// The match is exact and case-sensitive. The colours are those published by the spawner that woke
// last, so the lookup is meaningful only after awake() has run.
Rgba Spawner::groundColor(const std::string& type) {
    if (type == "forestground") return forestgroundColor;
    if (type == "wood") return woodColor;
    if (type == "homelandground") return homelandgroundColor;
    if (type == "tutorialground") return tutorialgroundColor;
    if (type == "TheKloss") return boxColor;
    if (type == "underground") return undergroundColor;
    return Rgba{1.0f, 1.0f, 1.0f, 1.0f};
}

void Spawner::pikselpartikler(Vec2 pos, int particles, const std::string& type, Vec2 minSpeed,
                              Vec2 maxSpeed) {
    if (particles <= 0) return;
    const Rgba base = groundColor(type);
    engine::Random& rng = engine::random();
    for (int i = 0; i < particles; ++i) {
        const Vec2 speed = randomIn(minSpeed, maxSpeed);
        // Varies opacity from particle to particle and replaces the alpha of the ground colour,
        // which is ignored.
        const float a = rng.range(0.5f, 1.0f);
        piksel(Vec3{pos.x, pos.y, 0.0f}, Rgba{base.r, base.g, base.b, a}, speed);
    }
}

// A negative life reaches piksel() unchanged and becomes 10000 there.
void Spawner::pikselpartikler(Vec2 pos, int particles, Rgba color, Vec2 minSpeed, Vec2 maxSpeed,
                              std::int32_t life) {
    for (int i = 0; i < particles; ++i)
        piksel(Vec3{pos.x, pos.y, 0.0f}, color, randomIn(minSpeed, maxSpeed), life);
}

// Passes life and acceleration together, so with a negative life the particles get neither.
void Spawner::pikselpartikler(Vec2 pos, int particles, Rgba color, Vec2 minSpeed, Vec2 maxSpeed,
                              std::int32_t life, Vec2 acceleration) {
    for (int i = 0; i < particles; ++i)
        piksel(Vec3{pos.x, pos.y, 0.0f}, color, randomIn(minSpeed, maxSpeed), life, acceleration);
}

// All random values are drawn before the particle is made, so the generator advances equally
// whether or not a template exists. Life is 10 to 15, as the upper bound is left out.
Pikselpartikkel* Spawner::jumpDustParticle(Vec2 pos) {
    engine::Random& rng = engine::random();
    Rgba color = blackOrWhite();
    color.a = rng.range(0.05f, 0.15f);
    const Vec3 at = dustPosition(pos);
    const Vec2 speed = randomIn(Vec2{-1.0f, 3.0f}, Vec2{1.0f, 6.0f});
    const std::int32_t life = rng.range(10, 16);
    Pikselpartikkel* p = makePixel(at);
    if (p) p->init(color, speed, life, 1.2f, 2.0f, Vec2{0.0f, -0.3f});
    return p;
}

// Sideways speed runs from a fifth of speedX in the opposite direction up to 0: a speedX of 10
// gives -2 to 0, so the dust trails behind the runner. The tutorial uses a fixed colour and so
// makes one random draw fewer. Life is 7 to 9.
Pikselpartikkel* Spawner::runDustParticle(Vec2 pos, float speedX, bool tutorial) {
    engine::Random& rng = engine::random();
    Rgba color = tutorial ? Rgba{0.77254903f, 0.22745098f, 0.79607844f, 1.0f} : blackOrWhite();
    color.a = rng.range(0.3f, 0.8f);
    const Vec3 at = dustPosition(pos);
    const Vec2 speed = randomIn(Vec2{-0.2f * speedX, 3.0f}, Vec2{0.0f, 8.0f});
    const std::int32_t life = rng.range(7, 10);
    Pikselpartikkel* p = makePixel(at);
    if (p) p->init(color, speed, life, 0.2f, 0.3f);
    return p;
}

// No timed destroy is set here, unlike in burst(), so the object's removal is left to others.
engine::GameObject* Spawner::explosion(Vec3 pos) {
    Spawner* s = Instance();
    return s ? spawn(s->explosionPrefab, pos) : nullptr;
}

// Drops start 10 above the given point in y. A speed is drawn only for an object that really has a
// BloodDrop.
void Spawner::blood(Vec2 pos, int particles, Vec2 minSpeed, Vec2 maxSpeed) {
    Spawner* s = Instance();
    if (!s || s->bloodPrefab.empty()) return;
    for (int i = 0; i < particles; ++i) {
        engine::GameObject* o =
            engine::instantiate(s->bloodPrefab.name, Vec3{pos.x, pos.y + 10.0f, 0.0f});
        if (BloodDrop* drop = o ? o->getComponent<BloodDrop>() : nullptr)
            drop->init(randomIn(minSpeed, maxSpeed));
    }
}

Trailpartikkel* Spawner::trailpartikkel(Vec3 initPos, Rgba color, std::int32_t lifetime) {
    return trailpartikkel(initPos, color, lifetime, 0.5f);
}

namespace {
// Clamping comes first, since a channel above 1 would not fit a byte after scaling. An input of
// 0.5 scales to 127.5 and rounds to the even neighbour, 128.
std::uint8_t toByte(float channel) {
    return static_cast<std::uint8_t>(engine::roundHalfEvenToInt(engine::clamp01(channel) * 255.0f));
}
}  // namespace

// The trail takes its colour as bytes, so each channel, alpha included, is converted before init.
// The component is returned, or nullptr if any step on the way to it failed.
Trailpartikkel* Spawner::trailpartikkel(Vec3 initPos, Rgba color, std::int32_t lifetime,
                                        float scale) {
    Spawner* s = Instance();
    engine::GameObject* o = s ? spawn(s->trailPrefab, initPos) : nullptr;
    Trailpartikkel* t = o ? o->getComponent<Trailpartikkel>() : nullptr;
    if (t)
        t->init(engine::Color32{toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a)},
                lifetime, scale);
    return t;
}

engine::GameObject* Spawner::smokepartikkel(Vec3 initPos) {
    Spawner* s = Instance();
    return s ? spawn(s->smokePrefab, initPos) : nullptr;
}

engine::GameObject* Spawner::sword(Vec3 initPos, Vec2 minSpeed, Vec2 maxSpeed) {
    Spawner* s = Instance();
    engine::GameObject* o = s ? spawn(s->swordPrefab, initPos) : nullptr;
    if (!o) return nullptr;
    // With the hook unset the sword is still made and returned, but the two speeds go unused.
    if (throwSword) throwSword(*o, minSpeed, maxSpeed);
    return o;
}
