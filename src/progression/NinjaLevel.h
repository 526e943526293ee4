#pragma once
// The level frame: where the level starts and ends along x. Each frame it turns the leading
// runner's x into the progress percentage, completes the level for both runners once the trailing
// one has run well past the end, and keeps the camera position for the next attempt.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class LevelRunner;
class FunCam;

class NinjaLevel : public engine::Component {
  public:
    float startX = 0.0f;              // x of 0 % progress
    float endX = 0.0f;                // x of 100 % progress
    engine::Ref<LevelRunner> ninja1;  // the one further right when the frame starts
    engine::Ref<LevelRunner> ninja2;
    engine::Ref<FunCam> funCam;
    engine::Ref<engine::GameObject> rekordIndikator;
    bool tutorialLevel = false;
    std::vector<engine::Rgba> c;  // not read by the game
    float colorPos = 0.0f;        // not read by the game

    // Level-frame starts in this process.
    static std::int32_t restarts;
    // The camera at the last frame in which the first runner was not held by the intro; a retry
    // starts the camera from there.
    static engine::Vec3 lastCam;

    // Where the record marker stands for a stored record: out of sight (-10000) without a record
    // or once the level is won, else at the record's share of the way from startX to endX.
    static float recordMarkerX(float startX, float endX, int record);

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    void update() override;

    static void resetStatics();

  private:
    // (x - startX) as a percentage of the level's span, clamped to 0..100.
    float progressOf(const LevelRunner& runner) const;
    void updateProgress();
    void updateTutorialProgress();
};
