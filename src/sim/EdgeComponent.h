#pragma once
// A polyline placed in the level at its scene object's position. Queries take world points; the
// position is read at each query, so an edge that moves carries its polyline along.
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "sim/FunGridComponent.h"
#include "sim/PolyLine2D.h"

class EdgeComponent : public FunGridComponent {
  public:
    // Local frame, scaled by the world scale, never rotated; built when the object starts.
    std::vector<engine::Vec2> polyLinePoints;
    bool snapPolyLine = false;
    engine::Vec2 snapPolyLineToClosest{0.0f, 0.0f};      // grid spacing per axis when snapping
    std::optional<PolyLine2D> polyLine;                  // none until built
    engine::Rgba polyLineColor{1.0f, 0.0f, 0.0f, 1.0f};  // editor drawing only

    void describe(engine::FieldVisitor& v) override;
    void start() override;

    // Builds polyLinePoints from the object's EdgeOutline.
    virtual void initPolyLinePoints();
    // Builds the polyline now unless it exists: a body may query an edge whose start() the
    // engine has not run yet.
    void ensurePolyLine();

    bool collisionPoint(engine::Vec2 fromPoint, engine::Vec2 toPoint, engine::Vec2& point,
                        float& t);
    bool collisionPoint(engine::Vec2 fromPoint, engine::Vec2 toPoint, engine::Vec2& point, float& t,
                        engine::Vec2& reflection);
    bool yFromX(float x, float& y, float& t);
    bool pointFromT(float t, engine::Vec2& point);
    bool pointFromTIncludingPointsOutsidePolyLine(float t, engine::Vec2& point);

    // The object's world (x, y): the shift between the polyline's frame and the level.
    engine::Vec2 offset() const;

  protected:
    void moved() override;

  private:
    friend class FunGridManager;
    int trackSlot_ = -1;  // place in the registry list of its kind
};
