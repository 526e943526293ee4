#pragma once
// The older in-game interface's controller: a small state machine that shows and hides its
// elements. It starts hidden and only its own buttons, the debug overlay and direct calls move
// it; the game never does, so it runs beside the in-game canvases without touching them.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

class BannerBoard;
class CurrentRecord;
class GameMenu;
class GUIElement;
class InfoText;
class Level;
class PauseButton;
class ResumeCountdown;
class ScoreBoard;
class ScoreBoardEndless;
class World;

class UIController : public engine::Component {
  public:
    enum class UIState : std::int32_t {
        Hidden = 0,
        Playing = 1,
        Paused = 2,
        Countdown = 3,
        Done = 4,
        DoneEndless = 5,
        PausedEndless = 6,
    };

    UIState currentState = UIState::Hidden;
    engine::Ref<ScoreBoard> scoreBoard;
    engine::Ref<ScoreBoardEndless> scoreBoardEndless;
    engine::Ref<PauseButton> pauseButton;
    engine::Ref<CurrentRecord> currentRecord;
    engine::Ref<BannerBoard> bannerBoard;
    engine::Ref<GameMenu> gameMenu;
    engine::Ref<ResumeCountdown> resumeGameCountdown;
    engine::Ref<InfoText> infoText;
    engine::Ref<GUIElement> leftTouchSpot;
    engine::Ref<GUIElement> rightTouchSpot;

    void describe(engine::FieldVisitor& v) override;
    void start() override;

    void SetUIState(UIState state);
    void Show();
    void Hide();
    void PausePressed();
    void PauseIfPlaying();
    void ResumePressed();
    void ResumeIfPaused();
    void ResumeCountdownComplete();
    void GameOver(bool nextLevelLocked);
    void LevelCompleted(bool nextLevelLocked);
    void SetProgressPercentage(int progressPercentage);
    void StarCollected();
    void StarLost();
    void NewAchievement();
    void NewRecord();
    void ShowInfoText(std::string text);
    void ShowInfoText(const std::string& text, float duration);
    void ShowLeftTouchSpot(bool show);
    void ShowRightTouchSpot(bool show);
    void ShowLevelInfo(World* w, Level* l);
    void RetryPressed();
    void RetryTutorial();
    void RetryLevel(bool withDelay);
    void NextLevelPressed();
    void NextLevel(bool withDelay);
    void MainMenuPressed();
    void AchievementsPressed();

    static std::string_view stateName(UIState state);
    static void registerOperations();

  private:
    engine::Task showAfterDelay();
    void recordText();
    void applyState(UIState state);
};
