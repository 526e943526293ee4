#pragma once
// A runner as the level sees it: the level frame, its camera and the endless run read these and
// tell it when the level is over. The runners layer, above, makes the real one (NinjaKembo), so
// the level holds its runners through this base.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "sim/PhysicsComponent.h"

class LevelRunner : public PhysicsComponent {
  public:
    bool dead = false;
    std::int32_t kemboNumber = 0;  // 0: the first runner (right half), 1: the second
    bool levelIsCompleted = false;
    bool intropause = true;
    float screenshake = 0.0f;  // read and cleared by the camera each frame
    bool initialized = false;

    LevelRunner() { all().push_back(this); }
    ~LevelRunner() override { std::erase(all(), this); }

    // Every runner in memory, templates' included, in no particular order: callers check that a
    // runner is in play, so that nothing has to scan every object for them.
    static std::vector<LevelRunner*>& all() {
        // Never destroyed: runners may outlive this file's statics at exit.
        static auto* runners = new std::vector<LevelRunner*>;
        return *runners;
    }

    // Start position of the first runner.
    static constexpr engine::Vec3 kFirstStart{-5150.0f, 95.0f, 0.0f};

    // The level is over: the runner stops where it is, for good.
    virtual void levelCompleted() = 0;

    // Whether the first of two runners, in the order they were found, is the first runner
    // (ninja1). A runner that has started has left its place and knows its number; before that
    // the one further right leads, on equal x the second one found. Everything that pairs the
    // runners asks this, so they agree whatever order the scene's objects start in.
    static bool firstFoundLeads(const LevelRunner& first, const LevelRunner& second) {
        if (first.initialized) return first.kemboNumber == 0;
        if (second.initialized) return second.kemboNumber != 0;
        return first.transform().position().x > second.transform().position().x;
    }
};
