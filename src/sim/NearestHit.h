#pragma once
// The nearest of a run of hits, as every track query picks it: strictly nearer wins, so of hits
// at the same distance the first one stays (which the track index reproduces bit for bit).
#include "platform/core/Math.h"

class NearestHit {
  public:
    // True when a hit this far from the query's start (point - from) is nearer than every one
    // offered before it; the caller keeps that hit.
    bool nearer(engine::Vec2 offset) {
        const float d = offset.sqrMagnitude();
        if (found_ && !(d < best_)) return false;
        found_ = true;
        best_ = d;
        return true;
    }
    bool found() const { return found_; }

  private:
    bool found_ = false;
    float best_ = 0.0f;
};

// The walk every track query answers as: each edge of the list in order (edgeOf gives it, null
// once destroyed), the nearest crossing kept. Null when nothing was crossed, with the outputs
// zero; the reflection is written only when asked for.
template <class List, class EdgeOf>
auto walkNearest(const List& list, EdgeOf edgeOf, engine::Vec2 from, engine::Vec2 to,
                 engine::Vec2& point, float& t, engine::Vec2* reflection) {
    point = {0.0f, 0.0f};
    t = 0.0f;
    if (reflection) *reflection = {0.0f, 0.0f};
    decltype(edgeOf(*list.begin())) found = nullptr;
    NearestHit nearest;
    for (const auto& item : list) {
        auto* edge = edgeOf(item);
        if (!edge) continue;
        engine::Vec2 p, r;
        float et;
        if (edge->collisionPoint(from, to, p, et, r) && nearest.nearer(p - from)) {
            found = edge;
            point = p;
            t = et;
            if (reflection) *reflection = r;
        }
    }
    return found;
}
