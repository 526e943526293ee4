/*
 * Holds the state a front end draws from and advances the parts that change with time. The
 * describe methods hand the public settings to a field visitor under their names, while runtime
 * state such as laid trail points and living particles stays out. Trails and particles both move
 * on by the frame's delta time, trails in lateUpdate and particles through update and simulate.
 * Cameras enter a shared list when constructed and leave it when destroyed, and Camera::main
 * chooses from that list. A reset hook restores the render settings and the particle seed counter
 * together.
 */
#include "platform/media/Rendering.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reset.h"
#include "platform/media/Input.h"
#include "platform/scene/Fields.h"

namespace engine {

namespace {
// Seeds for the emitters, handed out in creation order so that a run repeats exactly.
std::uint64_t nextParticleSeed = 1;
// An emitter that already has its seed keeps its generator across a reset; those seeded afterwards
// count from 1 again.
ResetHook renderingReset([] {
    RenderSettings::reset();
    nextParticleSeed = 1;
});
constexpr float kGravity = 9.81f;
}  // namespace

// Sprites ---------------------------------------------------------------------------------------

void SpriteRenderer::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("sprite", sprite);
    v.field("color", color);
    v.field("flipX", flipX);
    v.field("sortingLayerName", sortingLayerName);
    v.field("sortingOrder", sortingOrder);
    v.field("shape", shape);
}

// Trails ----------------------------------------------------------------------------------------

void TrailRenderer::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("time", time);
    v.field("width", width);
    v.field("color", color);
    v.field("emitting", emitting);
    v.field("sortingLayerName", sortingLayerName);
    v.field("sortingOrder", sortingOrder);
    v.field("minVertexDistance", minVertexDistance);
}

// New points go to the back with age 0 and all age by the same amount, so the front is the oldest
// and dropping can stop at the first point still young enough.
void TrailRenderer::lateUpdate() {
    const float dt = engine::time().deltaTime;
    for (TrailPoint& p : points_) p.age += dt;
    while (!points_.empty() && !(points_.front().age <= time)) points_.pop_front();
    // Both tests on time are negated so that a NaN counts as no lifetime: the loop above empties
    // the trail and this returns before a point is laid.
    if (!emitting || !(time > 0.0f)) return;
    // The distance is taken from the last point laid, not from the last frame's position, so slow
    // movement adds up. With a spacing of 0.1 and steps of 0.04 a point is laid on the third
    // frame, at 0.12.
    const Vec3 here = transform().position();
    if (points_.empty() || Vec3::distance(points_.back().position, here) >= minVertexDistance)
        points_.push_back({here, 0.0f});
}

// Particles -------------------------------------------------------------------------------------

void ParticleSystem::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("playOnAwake", playOnAwake);
    v.field("looping", looping);
    v.field("duration", duration);
    v.field("startLifetime", startLifetime);
    v.field("startSpeed", startSpeed);
    v.field("startSize", startSize);
    v.field("startColor", startColor);
    v.field("gravityModifier", gravityModifier);
    v.field("emissionEnabled", emissionEnabled);
    v.field("rateOverTime", rateOverTime);
    v.field("burstCount", burstCount);
    v.field("maxParticles", maxParticles);
    v.field("sortingLayerName", sortingLayerName);
    v.field("sortingOrder", sortingOrder);
}

void ParticleSystem::awake() {
    if (playOnAwake) play();
}

void ParticleSystem::update() {
    simulate(engine::time().deltaTime);
}

void ParticleSystem::play() {
    // A cycle that has ended while its particles still fly is playing but not emitting. It passes
    // this test, and the new cycle starts beside the old particles.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0.0f;
    rateCarry_ = 0.0f;
    if (emissionEnabled && burstCount > 0) emit(burstCount);
}

// Particles left alive keep moving because simulate advances them whether or not the system is
// playing.
void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    emitting_ = false;
    if (clearParticles) particles_.clear();
}

// Works on a stopped system too, and does not look at emissionEnabled; the callers here check that
// themselves.
void ParticleSystem::emit(int count) {
    // The seed is taken on the first call, even one with a count of 0, so seeds follow the order
    // in which emitters first get here.
    if (!seeded_) {
        random_.seed(nextParticleSeed++);
        seeded_ = true;
    }
    const Vec3 origin = gameObject() ? transform().position() : Vec3{};
    // maxParticles limits the living particles, and what does not fit is dropped, not owed. With
    // 998 alive and a limit of 1000, emit(5) adds 2.
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        const Vec2 dir = rotateDegrees({1.0f, 0.0f}, random_.range(0.0f, 360.0f)) * startSpeed;
        particles_.push_back({origin, Vec3(dir), startColor, startSize, 0.0f, startLifetime});
    }
}

// Moves and expires the old particles before emitting, so new ones stay at the origin with age 0
// until the next call.
void ParticleSystem::simulate(float seconds) {
    const float fall = kGravity * gravityModifier * seconds;
    for (Particle& p : particles_) {
        p.age += seconds;
        // Velocity changes before position. With a gravityModifier of 1 and a step of 0.1 s, a
        // particle at rest reaches -0.981 and falls 0.0981 in that same step.
        p.velocity.y -= fall;
        p.position += p.velocity * seconds;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.lifetime; }),
                     particles_.end());

    if (playing_ && emitting_) {
        time_ += seconds;
        if (emissionEnabled && rateOverTime > 0.0f) {
            // The fraction is carried over so that low rates still emit. At 10 per second and
            // 0.016 s a frame the carry grows by 0.16; the seventh frame reaches 1.12, emits one
            // and keeps 0.12.
            rateCarry_ += rateOverTime * seconds;
            const float whole = std::floor(rateCarry_);
            rateCarry_ -= whole;
            emit(static_cast<int>(whole));
        }
        // A zero duration would otherwise start a new cycle forever.
        const float cycle = std::max(duration, 0.001f);
        if (time_ >= cycle) {
            if (looping) {
                // The overshoot is kept so that cycles do not drift. A step across several cycles
                // still gives one burst: at a duration of 5, a time of 12 becomes 2.
                time_ = std::fmod(time_, cycle);
                if (emissionEnabled && burstCount > 0) emit(burstCount);
            } else {
                time_ = cycle;
                emitting_ = false;
            }
        }
    }
    // Checked last, after expiry and emission, so a one-shot system ends in the very call that
    // removes its last particle.
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

// Cameras ---------------------------------------------------------------------------------------

void Camera::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("fieldOfView", fieldOfView);
    v.field("nearClipPlane", nearClipPlane);
    v.field("farClipPlane", farClipPlane);
    v.field("fixedAspect", fixedAspect);
    v.field("backgroundColor", backgroundColor);
    v.field("skyTopColor", skyTopColor);
    v.field("skyBottomColor", skyBottomColor);
    v.field("barTopColor", barTopColor);
    v.field("barBottomColor", barBottomColor);
    v.field("depth", depth);
}

// The camera sees the world's band of the screen (Input::worldView), not the whole screen.
int Camera::pixelWidth() const {
    return static_cast<int>(input().worldView().width);
}
int Camera::pixelHeight() const {
    return static_cast<int>(input().worldView().height);
}

float Camera::aspect() const {
    if (fixedAspect > 0.0f) return fixedAspect;
    return static_cast<float>(pixelWidth()) / static_cast<float>(std::max(pixelHeight(), 1));
}

// Maps the view's pixels to -1..1, scales by the half extents at depth z, then rotates and moves
// with the camera. In an 800 by 600 view with a 60 degree field and z 10, the half height is about
// 5.77 and the half width 7.70, so the right edge lies 7.70 from the axis.
Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
    const float w = static_cast<float>(std::max(pixelWidth(), 1));
    const float h = static_cast<float>(std::max(pixelHeight(), 1));
    // Half the visible height at depth z is z * tan(fov / 2).
    const float halfHeight = screen.z * std::tan(fieldOfView * 0.5f * kDeg2Rad);
    const float halfWidth = halfHeight * aspect();
    const Rect view = input().worldView();
    const Vec2 local{((screen.x - view.x) / w * 2.0f - 1.0f) * halfWidth,
                     ((screen.y - view.y) / h * 2.0f - 1.0f) * halfHeight};
    const Vec2 r = rotateDegrees(local, transform().rotation());
    const Vec3 p = transform().position();
    return {p.x + r.x, p.y + r.y, p.z + screen.z};
}

// Undoes screenToWorldPoint in reverse order: move, rotate back, divide by the half extents, then
// scale to pixels. Behind the camera the depth and both extents are negative, so the point comes
// out mirrored through the centre; the sign of the returned z tells the cases apart.
Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const float w = static_cast<float>(std::max(pixelWidth(), 1));
    const float h = static_cast<float>(std::max(pixelHeight(), 1));
    const Vec3 p = transform().position();
    const float depthZ = world.z - p.z;
    const Vec2 local = rotateDegrees({world.x - p.x, world.y - p.y}, -transform().rotation());
    const float halfHeight = depthZ * std::tan(fieldOfView * 0.5f * kDeg2Rad);
    // A point in the camera's own plane has no projection; the centre is the least surprising.
    if (std::fabs(halfHeight) < 1e-12f) return {w * 0.5f, h * 0.5f, depthZ};
    const float nx = local.x / (halfHeight * aspect());
    const float ny = local.y / halfHeight;
    const Rect view = input().worldView();
    return {(nx + 1.0f) * 0.5f * w + view.x, (ny + 1.0f) * 0.5f * h + view.y, depthZ};
}

namespace {
// Every camera in existence, so that main() need not scan every component of the scene each
// time it is asked (several times a frame). Never destroyed: a scene kept in a static may hold
// cameras until after this file's statics are gone.
std::vector<Camera*>& allCameras() {
    static auto* cameras = new std::vector<Camera*>;
    return *cameras;
}
}  // namespace

Camera::Camera() {
    allCameras().push_back(this);
}

Camera::~Camera() {
    auto& cameras = allCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Camera* Camera::main() {
    if (!Engine::exists()) return nullptr;
    // The first usable camera in the engine's order (object slot, then component order) tagged
    // "MainCamera", else the first usable one: what a scan of every object would find, from the
    // cameras' own list.
    Camera* best = nullptr;
    bool bestTagged = false;
    // Both cameras must have an object. The loop below ensures it, as a camera gets to this
    // comparison, or becomes best, only after passing the filter.
    auto before = [](const Camera& a, const Camera& b) {
        const GameObject& oa = *a.gameObject();
        const GameObject& ob = *b.gameObject();
        if (&oa != &ob) return oa.slot() < ob.slot();
        for (const auto& c : oa.components()) {
            if (c.get() == &a) return true;
            if (c.get() == &b) return false;
        }
        return false;
    };
    for (Camera* c : allCameras()) {
        const GameObject* o = c->gameObject();
        if (!o || !o->registered() || !o->alive() || o->destroyPending() ||
            !o->activeInHierarchy() || !c->enabled() || c->destroyPending())
            continue;
        const bool tagged = o->tag == "MainCamera";
        // The list is in construction order, so the result must not depend on it. An untagged
        // camera in slot 2 loses to a tagged one in slot 7, which in turn loses to a tagged one in
        // slot 4.
        if (!best || (tagged && !bestTagged) || (tagged == bestTagged && before(*c, *best))) {
            best = c;
            bestTagged = tagged;
        }
    }
    return best;
}

// Render settings -------------------------------------------------------------------------------

void RenderSettings::reset() {
    // These values repeat the initialisers in the header; change both together, or a reset scene
    // will differ from a fresh start.
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogMode = FogMode::ExponentialSquared;
    fogDensity = 0.01f;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientLight = {0.2f, 0.2f, 0.2f, 1.0f};
    skybox.clear();
    haloStrength = 0.5f;
    flareStrength = 1.0f;
}

}  // namespace engine
