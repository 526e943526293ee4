#pragma once
// The menu over a level: shown at once on a pause, 1.5 s after a victory and 2 s after a game
// over, with its title and the buttons that resume, replay, go on to the next level, leave for
// the main menu or open the level's achievements. Its buttons answer only once the showing
// animation is half done (GameMenuOn), and the leaving ones hand the scene change to the state
// behaviours at the end of the button animation.
#include <vector>

#include "platform/core/Math.h"
#include "ui/CanvasController.h"

namespace engine {
class Animator;
class Button;
class GameObject;
class Image;
class TextLabel;
}  // namespace engine
class AchievementsCanvas;
class Level;

class GameMenuCanvas : public CanvasController {
  public:
    engine::Ref<engine::TextLabel> title;
    engine::Ref<engine::TextLabel> titleShadow;  // some titles are written to title only
    engine::Ref<engine::Animator> buttonAnimator;
    engine::Ref<engine::Animator> sirkelAnimator;  // the circle behind the menu
    engine::Ref<engine::Button> playButton;
    engine::Ref<engine::Button> nextButton;
    engine::Ref<engine::Button> menuButton;
    engine::Ref<engine::Button> achievementsButton;
    engine::Ref<engine::Button> replayButton;
    engine::Ref<engine::Image> achievementsButtonA1;  // the achievement marks on its button
    engine::Ref<engine::Image> achievementsButtonA2;
    engine::Ref<engine::Image> achievementsButtonA3;
    engine::Ref<engine::TextLabel> newAchievementText;
    engine::Ref<engine::Image> newAchievementImage;
    engine::Ref<engine::GameObject> newAchievement;
    engine::Ref<engine::GameObject> worldComplete;  // the banner after a world's last level
    std::vector<engine::Rgba> worldColors;          // world n at n - 1
    engine::Ref<AchievementsCanvas> achievements;
    // An endless run has no next level and no achievements: its menu shows the distance of the
    // run and the best instead, with a mark for a new best.
    engine::Ref<engine::GameObject> endlessScore;
    engine::Ref<engine::TextLabel> endlessScoreText;
    engine::Ref<engine::GameObject> endlessNewBest;
    bool clickready = false;  // the buttons answer
    bool gameover = false;    // this canvas has written the game-over title
    bool victory = false;     // and the victory one
    int gameovers = 0;
    bool debugMode = false;  // always show the menu
    bool showing = false;
    static constexpr float kWaitAfterVictory = 1.5f;  // seconds
    static constexpr float kWaitAfterGameOver = 2.0f;
    float waitTimeForShowing = kWaitAfterGameOver;
    float waitedForShowing = 0.0f;

    void describe(engine::FieldVisitor& v) override;
    void start() override;
    // The buttons answer from now: the focus goes where a player starts.
    void focusFirstButton();
    void update() override;

    void playClick();
    void nextClick();
    void menuClick();
    void replayClick();
    void achievementsClick();

    // The colour of a world (the first one's for an unknown world).
    engine::Rgba worldColor(int world) const;

    static void registerOperations();

  private:
    void step(bool& showPlay);
    void refreshAchievementMarks();
    void clearAchievementMarks();
    void removeScoreAndRecord();
    // The title and banners of the menu, once per victory or game over.
    void showVictory(const Level* current);
    void showGameOver();
    void showWorldComplete(const Level* current);
    void setTitle(const char* key, bool withShadow);
    void setTitleText(const std::string& text, bool withShadow);
    void showEndlessScore(bool shown);

    // The figures endlessScoreText holds, so an unchanged line builds no string.
    int shownDistance_ = -1;
    int shownBest_ = -1;
};
