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
