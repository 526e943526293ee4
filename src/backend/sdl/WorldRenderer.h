#pragma once
// Draws the running scene from its component state through the main camera: the track's
// platforms, obstacles and zones, sprite renderers by their shapes (the runners as posed
// figures), trails and particle systems, sorted by sorting layer, order and depth.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "backend/sdl/Painter.h"
#include "backend/sdl/ShapeBounds.h"
#include "backend/sdl/ShapeTable.h"
#include "platform/core/Math.h"

namespace engine {
class Camera;
class Component;
}  // namespace engine

namespace backend {

// A perspective view of the camera onto a target of w x h pixels.
struct View {
    engine::Vec3 eye{};
    float rotation = 0.0f;  // degrees about z
    float tanHalf = 0.3057f;
    float aspect = 16.0f / 9.0f;
    float width = 1280.0f;
    float height = 720.0f;
    float nearClip = 0.3f;

    static View of(const engine::Camera& camera, int width, int height);
    // False when the point is behind the near plane.
    bool project(engine::Vec3 world, ScreenPoint& out) const;
    // Pixels per world unit at the point's depth (0 behind the camera).
    float scaleAt(float worldZ) const;
};

struct DrawStats {
    int platforms = 0;
    int obstacles = 0;
    int zones = 0;
    int sprites = 0;
    int figures = 0;
    int trails = 0;
    int particles = 0;
    int meshTriangles = 0;
    bool camera = false;
};

// A word the world wants written at a point of the last picture (the record marker's label).
struct WorldLabel {
    ScreenPoint at;          // the point its text starts from, pixels, y down
    float pixelSize = 0.0f;  // its line height
    engine::Rgba color{};
};

class WorldRenderer {
  public:
    explicit WorldRenderer(const ShapeTable& shapes) : shapes_(shapes) {}

    // Draws the scene's state onto the renderer's whole target of w x h pixels.
    DrawStats draw(Painter& painter, int width, int height);
    // The labels of the last draw, for whoever draws text.
    const std::vector<WorldLabel>& labels() const { return labels_; }

  private:
    struct Item {
        int layer;
        int order;
        float depth;  // farther first within one order
        int sequence;
        int kind;
        engine::Component* component;
    };
    void collect(std::vector<Item>& items);
    void drawItem(const Item& item, Painter& painter, DrawStats& stats);
    void drawEdge(engine::Component* edge, bool platform, Painter& painter);
    void drawZone(engine::Component* zone, Painter& painter);
    void drawSprite(engine::Component* sprite, Painter& painter, DrawStats& stats);
    void drawShape(const Shape& shape, engine::Vec3 position, float rotation, engine::Vec2 scale,
                   engine::Rgba tint, Painter& painter);
    void drawFigure(const Figure& figure, const Shape& look, engine::Component* sprite,
                    engine::Vec3 position, float rotation, engine::Vec2 scale, engine::Rgba tint,
                    Painter& painter);
    void drawTrail(engine::Component* trail, Painter& painter);
    void drawParticles(engine::Component* system, Painter& painter, DrawStats& stats);
    void warnOnce(const std::string& key, const std::string& text);

    const ShapeTable& shapes_;
    View view_;
    std::vector<WorldLabel> labels_;
    ShapeBounds bounds_;
};

}  // namespace backend
