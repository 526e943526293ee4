#pragma once
// Interface graphics of the toolkit: a gradient drawn as a strip of coloured quads, and a button
// that only fires for the touch that entered it first.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/interface/Selectable.h"
#include "toolkit/ColorGradient.h"

namespace Orvik::UI {

// A triangle mesh in plain data, for a backend to draw: positions in the rectangle's space.
struct MeshVertex {
    engine::Vec2 position{};
    engine::Color32 color{};
    engine::Vec2 uv{};
};
struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> triangles;  // three vertex indices each
};

class Gradient : public engine::Component {
  public:
    enum class Direction { Vertical = 0, Horizontal = 1 };

    ColorGradient gradient;
    Direction direction = Direction::Vertical;
    std::vector<float> keys;  // the inner key times, rebuilt before each mesh

    void describe(engine::FieldVisitor& v) override;
    void onEnable() override { RefreshKeys(); }

    void RefreshKeys();
    // Horizontal: one column (bottom and top vertex) per key, left to right. Vertical: one row
    // (left and right vertex) per key, g(0) at the top and g(1) at the bottom.
    void BuildMesh(const engine::Rect& rect, Mesh& out);
    // The mesh over the object's own rectangle (its last layout).
    Mesh mesh();
};

class SingleButton : public engine::Button {
  public:
    static engine::Ref<SingleButton> CurrentButton;

    void onPointerEnter(const engine::PointerEvent& e) override;
    void onPointerExit(const engine::PointerEvent& e) override;
    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;
    void onPointerClick(const engine::PointerEvent& e) override;
    void submit() override;
    void update() override;
    void onDisable() override;

  private:
    bool released_ = false;
};

}  // namespace Orvik::UI
