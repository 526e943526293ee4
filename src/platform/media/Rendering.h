#pragma once
// Drawing state. The game only sets it; a front end reads it and draws. Renderers are visible
// while enabled on an active object.
#include <deque>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace engine {

class SpriteRenderer : public Component {
  public:
    std::string sprite;  // sprite name; "" draws nothing unless a shape is set
    Rgba color{};        // tint
    bool flipX = false;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;  // higher draws later within the sorting layer
    std::string shape;     // one of our shape-drawn sprites (data/shapes), drawn when set

    void describe(FieldVisitor& v) override;
    bool isVisible() const { return isActiveAndEnabled(); }
};

struct TrailPoint {
    Vec3 position{};
    float age = 0.0f;  // seconds since it was laid down
};

// A trail behind a moving object: the world positions it passed, with their ages.
class TrailRenderer : public Component {
  public:
    float time = 5.0f;   // seconds a point lives; 0 leaves no trail
    float width = 1.0f;  // world units at the head, narrowing to 0 at the oldest point
    Rgba color{};
    bool emitting = true;  // false: lays no new points, the old ones age away
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    float minVertexDistance = 0.1f;  // world units between laid points

    void describe(FieldVisitor& v) override;
    // Ages the points, drops those older than time, lays one at the object's position.
    void lateUpdate() override;
    // A trail shown again starts afresh instead of drawing a streak from where it was hidden.
    void onDisable() override { clear(); }

    void clear() { points_.clear(); }
    // Oldest first; the head is the object's position.
    const std::deque<TrailPoint>& points() const { return points_; }

  private:
    std::deque<TrailPoint> points_;
};

struct Particle {
    Vec3 position{};
    Vec3 velocity{};  // world units per second
    Rgba color{};
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

// A simple emitter: bursts and a steady rate from the object's position, particles flying out in
// the xy plane under an optional gravity, in world space.
class ParticleSystem : public Component {
  public:
    bool playOnAwake = true;
    bool looping = true;
    float duration = 5.0f;  // seconds of one emission cycle
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;  // world units per second
    float startSize = 1.0f;
    Rgba startColor{};
    float gravityModifier = 0.0f;  // times 9.81 world units per second squared, downwards
    bool emissionEnabled = true;   // off: neither the rate nor the bursts emit
    float rateOverTime = 10.0f;    // particles per second
    int burstCount = 0;            // particles at the start of each cycle
    int maxParticles = 1000;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void describe(FieldVisitor& v) override;
    void awake() override;
    void update() override;

    // Starts a cycle (with its burst); nothing when already playing.
    void play();
    // Stops emitting; the particles alive fly on to their end unless cleared.
    void stop(bool clearParticles = false);
    void clear() { particles_.clear(); }
    void emit(int count);
    // Playing from play() until stop(), or until a cycle that does not loop ends and its last
    // particle is gone.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    float playbackTime() const { return time_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances by seconds (update() does this with the frame time).
    void simulate(float seconds);

  private:
    std::vector<Particle> particles_;
    Random random_;  // its own, so that effects never shift the game's random sequence
    bool seeded_ = false;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0.0f;
    float rateCarry_ = 0.0f;  // fraction of a particle owed by the rate
};

// A perspective camera looking along +z from its object's position, rotated about z with it.
class Camera : public Component {
  public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    float fixedAspect = 0.0f;  // width over height; 0 follows the screen
    Rgba backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    float depth = 0.0f;  // cameras draw in increasing depth
    // The gradient behind the world; transparent: the game's own sky.
    Rgba skyTopColor{0.0f, 0.0f, 0.0f, 0.0f};
    Rgba skyBottomColor{0.0f, 0.0f, 0.0f, 0.0f};
    // The bands above and below the world's view on a screen taller than it; transparent: the
    // sky's own colours.
    Rgba barTopColor{0.0f, 0.0f, 0.0f, 0.0f};
    Rgba barBottomColor{0.0f, 0.0f, 0.0f, 0.0f};

    Camera();
    ~Camera() override;

    void describe(FieldVisitor& v) override;

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // A screen point in pixels (origin bottom left, y up) with z the distance along +z from the
    // camera, to world space; and back, with z the distance in front of the camera.
    Vec3 screenToWorldPoint(Vec3 screen) const;
    Vec3 worldToScreenPoint(Vec3 world) const;

    // The first enabled camera tagged "MainCamera", else the first enabled camera, else nullptr.
    static Camera* main();
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

// Global drawing settings of the running scene.
struct RenderSettings {
    static inline bool fog = false;
    static inline Rgba fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    static inline float fogDensity = 0.01f;
    static inline float fogStartDistance = 0.0f;
    static inline float fogEndDistance = 300.0f;
    static inline Rgba ambientLight{0.2f, 0.2f, 0.2f, 1.0f};
    static inline std::string skybox;
    static inline float haloStrength = 0.5f;
    static inline float flareStrength = 1.0f;

    static void reset();
};

}  // namespace engine
