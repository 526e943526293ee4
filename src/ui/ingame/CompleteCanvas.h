#pragma once
// The screen shown once the last level of the last world is won: the stars and achievements of
// the whole game, with falling confetti, until the player closes it.
#include "ui/CanvasController.h"

namespace engine {
class Camera;
class ParticleSystem;
class TextLabel;
}  // namespace engine

class CompleteCanvas : public CanvasController {
  public:
    engine::Ref<engine::ParticleSystem> ps;
    engine::Ref<engine::Camera> particleCam;
    engine::Ref<engine::TextLabel> message;
    engine::Ref<engine::TextLabel> stars;
    engine::Ref<engine::TextLabel> totalStars;
    engine::Ref<engine::TextLabel> achievements;
    engine::Ref<engine::TextLabel> totalAchievements;

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void onShowingCanvas() override;

    void hideComplete();

    // Over levels 1..8 of worlds 1 and 2: stars for records of exactly 200, 300 and 400, and the
    // saved achievements.
    struct Totals {
        int stars = 0;
        int achievements = 0;
    };
    static Totals countProgress();

    static void registerOperations();

  private:
    void emit(bool on);
    void keepConfettiInView();
};
