#pragma once
// Filled shapes and strokes in screen pixels, batched into one geometry call per flush so a frame
// of hundreds of particles costs a handful of draw calls. Works on any SDL renderer, the software
// one of screenshots included.
#include <vector>

#include "platform/core/Math.h"

struct SDL_Renderer;

namespace backend {

struct ScreenPoint {
    float x = 0.0f;
    float y = 0.0f;  // y down, as SDL draws
};

// A colour change applied to everything painted: the world's ambient light and its fog.
struct ColorGrade {
    engine::Rgba multiply{};  // times each colour (alpha untouched)
    engine::Rgba fog{};       // blended over the result by fogAmount
    float fogAmount = 0.0f;   // 0..1
    bool identity() const { return fogAmount <= 0.0f && multiply == engine::Rgba{}; }
    engine::Rgba apply(engine::Rgba c) const;
};

// A rectangle of whole target pixels, y down.
struct PixelRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

// A colour channel from 0..1 as a byte.
unsigned char colorByte(float v);

// The shapes are made into triangles here (Painter.cpp) for any target; how they, a rectangle,
// a clip and the batch reach the target is the front end's part (PainterSdl.cpp, or the web
// build's canvas).
class Painter {
  public:
    explicit Painter(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~Painter() { flush(); }
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }

    void triangle(ScreenPoint a, ScreenPoint b, ScreenPoint c, engine::Rgba color);
    void quad(ScreenPoint a, ScreenPoint b, ScreenPoint c, ScreenPoint d, engine::Rgba color);
    // Any simple polygon, convex or not (ear clipping), in either winding.
    void polygon(const std::vector<ScreenPoint>& points, engine::Rgba color);
    void circle(ScreenPoint centre, float radius, engine::Rgba color);
    // An axis-aligned rectangle, filled directly: the cheap way to draw many small particles.
    void rect(ScreenPoint topLeft, ScreenPoint bottomRight, engine::Rgba color);
    // A line of constant width with rounded joints; closed joins the last point to the first.
    void stroke(const std::vector<ScreenPoint>& points, float width, engine::Rgba color,
                bool closed = false);
    // A band whose width and colour vary along it (trails).
    void ribbon(const std::vector<ScreenPoint>& points, const std::vector<float>& widths,
                const std::vector<engine::Rgba>& colors);
    // Top to bottom colour blend over the whole target.
    void verticalGradient(int width, int height, engine::Rgba top, engine::Rgba bottom);

    // Until changed, every colour painted goes through the grade.
    void setGrade(const ColorGrade& grade);

    // Sends what is batched to the renderer; needed before anything that draws textures.
    void flush();
    // Drawing cut to a rectangle of the target (null: the whole target); flush first.
    void setClip(const PixelRect* clip);
    // The clip in force; false when there is none.
    bool clip(PixelRect& out) const;
    std::size_t trianglesDrawn() const { return trianglesDrawn_; }

  private:
    int vertex(ScreenPoint p, engine::Rgba color);
    // Opaque and see-through geometry go in separate batches: the software renderer fills opaque
    // triangles several times faster without blending.
    void mode(bool opaque);
    struct Vertex {
        float x, y;
        unsigned char r, g, b, a;
    };
    SDL_Renderer* renderer_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<int> earScratch_;  // kept between polygons: a frame of them allocates nothing
    bool opaque_ = true;
    ColorGrade grade_;
    bool graded_ = false;
    std::size_t trianglesDrawn_ = 0;
};

}  // namespace backend
