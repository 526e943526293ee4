#pragma once
// How things look, as data (data/shapes.json): vector shapes for sprites and zones, the styles of
// the track, the ninja figure with its poses, and the order of the sorting layers. No image
// files are needed.
//
//   { "sortingLayers": ["Background", "Default", ...],        // back to front
//     "sky": { "top": COLOUR, "bottom": COLOUR },
//     "track": { "layer": "Default", "order": 0, "strokeWidth": 6, "groundDepth": 1400,
//                "grounds": { "homelandground": { "fill": COLOUR, "stroke": COLOUR, "depth": 40 },
//                ... }, "defaultGround": { ... }, "obstacle": { "fill": .., "stroke": .., "width":
//                5 }, "zones": { "star": "star", ... } },               // zone tag -> shape
//     "shapes": { "star": { "parts": [ PART, ... ] }, ... },
//                 (also "states": { "animator state": "shape" }, "grow": [from, to], "fade": to,
//                  and for figures { "figure": "ninja", "ghost": true, "body": COLOUR,
//                  "bands": [COLOUR, ...] })
//     "sprites": { "sprite name": "shape" }, "spritePrefixes": { "Characters/": "ninja" },
//     "figures": { "ninja": FIGURE } }
// PART: { "polygon": [[x, y], ...] } | { "circle": [x, y, r] } | { "ellipse": [x, y, rx, ry] }
//       | { "line": [[x, y], ...], "width": w, "closed": false }, with "color" (default white).
//       Shape coordinates are world units at scale 1, y up; colours multiply the sprite's tint.
// COLOUR: "#rrggbb", "#rrggbbaa" or [r, g, b(, a)] in 0..1.
// FIGURE: { "limbWidth", "headRadius", "body", "bands": [COLOUR, ...], "ghost", "pivot": [x, y],
//           "defaultPose",
//           "poses": { "run": { "loop": true, "spin": 0, "frames": [ { "hip": [x, y], ... } ] } },
//           "aliases": { "state": "pose" } }
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine::data {
class Document;
}

namespace backend {

struct ShapePart {
    enum class Kind { Polygon, Circle, Ellipse, Line };
    Kind kind = Kind::Polygon;
    std::vector<engine::Vec2> points;  // polygon and line
    engine::Vec2 centre{};             // circle and ellipse
    engine::Vec2 radii{};              // circle: both the same
    float width = 1.0f;                // line
    bool closed = false;               // line
    engine::Rgba color{};
};

struct Shape {
    std::vector<ShapePart> parts;
    // Figures are drawn by pose instead of parts; a ghost figure in the figure's ghost colour.
    std::string figure;
    bool ghost = false;
    // A figure shape may dress the figure in its own colours (another sprite sheet's look).
    bool ownBody = false;
    engine::Rgba body{};
    std::vector<engine::Rgba> bands;  // empty: the figure's
    // Another shape while the object's animator is in a state ("bloodhit" -> a splash).
    std::map<std::string, std::string> states;
    // Scale and alpha over the animator state's normalised time, 0 to 1 (a puff that grows and
    // fades).
    float growFrom = 1.0f;
    float growTo = 1.0f;
    float fadeTo = 1.0f;
};

// The joints of a figure, in the order the file names them.
enum class Joint {
    Hip,
    Chest,
    Head,
    KneeL,
    FootL,
    KneeR,
    FootR,
    ElbowL,
    HandL,
    ElbowR,
    HandR,
    Count
};
constexpr std::size_t kJointCount = static_cast<std::size_t>(Joint::Count);
using PoseFrame = std::array<engine::Vec2, kJointCount>;

struct FigurePose {
    bool loop = true;
    float spin = 0.0f;  // degrees turned over one pass (a somersault)
    std::vector<PoseFrame> frames;
};

struct Figure {
    float limbWidth = 8.0f;
    float headRadius = 10.0f;
    engine::Rgba body{0.1f, 0.1f, 0.12f, 1.0f};
    // Headband colours, one per runner (kemboNumber), repeating.
    std::vector<engine::Rgba> bands{{0.85f, 0.1f, 0.1f, 1.0f}};
    // The point of the figure's frame that sits at the sprite's position.
    engine::Vec2 pivot{};
    engine::Rgba ghost{0.75f, 0.9f, 1.0f, 0.55f};
    std::string defaultPose;
    std::map<std::string, FigurePose> poses;
    std::map<std::string, std::string> aliases;  // animation state -> pose
    // The pose of an animation state: its own, an alias, else the default.
    const FigurePose* pose(const std::string& state) const;
    // Joints at a normalised time of the pose (frames spread evenly over one pass).
    static PoseFrame sample(const FigurePose& pose, float normalizedTime);
};

struct GroundStyle {
    engine::Rgba fill{0.3f, 0.5f, 0.25f, 1.0f};
    engine::Rgba stroke{0.2f, 0.35f, 0.15f, 1.0f};
    float depth = 0.0f;  // how far the fill reaches below; 0 takes the track's groundDepth
};

struct TrackStyle {
    std::string layer = "Default";
    int order = 0;
    float strokeWidth = 6.0f;     // world units
    float groundDepth = 1400.0f;  // how far the fill reaches below a platform
    std::map<std::string, GroundStyle> grounds;
    GroundStyle defaultGround;
    GroundStyle obstacle{{0.35f, 0.3f, 0.3f, 1.0f}, {0.15f, 0.1f, 0.1f, 1.0f}};
    float obstacleWidth = 5.0f;
    std::map<std::string, std::string> zones;  // zone tag -> shape
};

class ShapeTable {
  public:
    // Replaces the table with the file's. False with the file and the JSON path of the first
    // fault, in which case nothing changes.
    bool load(const std::string& path, std::string& error);
    bool loadText(const std::string& text, const std::string& sourceName, std::string& error);

    const Shape* shape(const std::string& name) const;
    const Figure* figure(const std::string& name) const;
    // The shape a sprite renderer shows: its own shape name, else its sprite by exact name, else
    // by the longest matching prefix; nullptr when none.
    const Shape* forSprite(const std::string& shapeName, const std::string& spriteName) const;
    // Back-to-front place of a sorting layer; unknown layers sort with "Default".
    int layerIndex(const std::string& layer) const;

    const TrackStyle& track() const { return track_; }
    engine::Rgba skyTop() const { return skyTop_; }
    engine::Rgba skyBottom() const { return skyBottom_; }
    const std::map<std::string, Shape>& shapes() const { return shapes_; }

  private:
    bool read(engine::data::Document& doc);

    std::vector<std::string> layers_{"Default"};
    engine::Rgba skyTop_{0.55f, 0.75f, 0.95f, 1.0f};
    engine::Rgba skyBottom_{0.95f, 0.9f, 0.8f, 1.0f};
    TrackStyle track_;
    std::map<std::string, Shape> shapes_;
    std::map<std::string, std::string> sprites_;
    std::map<std::string, std::string> prefixes_;
    std::map<std::string, Figure> figures_;
};

}  // namespace backend
