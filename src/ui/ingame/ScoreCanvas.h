#pragma once
// The running score: the progress in percent and the stars of the attempt, as texts and as the
// parameters of the animations that show them. An endless run has no end to measure against:
// there it shows the distance covered, in place of the percentage and the stars. In a level
// with an achievement of an exact number of jumps it counts the jumps against that number.
#include "ui/CanvasController.h"

namespace engine {
class Animator;
class TextLabel;
}  // namespace engine

class ScoreCanvas : public CanvasController {
  public:
    engine::Ref<engine::TextLabel> scoreText;
    int scoreValue = 0;
    int starValue = 0;
    bool debugDontUseScorekeepingValues = false;
    engine::Ref<engine::Animator> percent;
    engine::Ref<engine::Animator> newRecord;
    engine::Ref<engine::Animator> star1;
    engine::Ref<engine::Animator> star2;
    engine::Ref<engine::Animator> star3;
    engine::Ref<engine::TextLabel> distanceText;
    engine::Ref<engine::GameObject> jumps;  // the counter's panel, shown only where it matters
    engine::Ref<engine::TextLabel> jumpsText;

    void describe(engine::FieldVisitor& v) override;
    void update() override;
    void onShowingCanvas() override;

  private:
    void showEndless();
    void showJumps();

    int shownScore_ = -1;  // the value scoreText holds, so an unchanged one builds no string
    int shownDistance_ = -1;
    int shownJumps_ = -1;
};
