#pragma once
// The referee of one attempt at a level. The runners report jumps, landings, pickups and deaths,
// the level frame reports the progress, the canvases read the flags and ask for pauses and scene
// changes. Nearly all state is static: it outlives the scene and is reset when an attempt starts.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

class Level;
class LevelAchievements;

class Scorekeeping : public engine::Component {
  public:
    // Scene values: which level this scene plays.
    std::int32_t levelNumber = 0;
    std::int32_t worldNumber = 0;
    bool isTutorial = false;

    static float percent;
    static std::int32_t stars;
    static bool paused;
    static bool victory;
    static bool gameover;
    static bool record;
    static bool readyToRestart;
    static bool countdown;
    static bool newAchievement;
    static std::int32_t newAchievements;
    static bool gameCompleted;
    static std::int32_t fixedUpdateCount;
    static bool firstInstruction;
    static bool secondInstruction;
    static bool firstInstructionShown;
    static bool secondInstructionShown;
    static bool firstRightJump;
    static bool firstLeftJump;
    static bool alwaysShowTutorialOnFirstLevel;
    static bool startWithIntro;
    static bool introTextShown;
    static bool introPlaying;
    static bool showingCompleteScreen;
    static bool showAds;
    static bool toMenu;
    static std::int32_t score;
    static Level* currentLevel;  // owned by the catalogue
    static bool tutorialLevel;
    static std::int32_t tutorialCount;
    // The legacy in-game interface's controller, found by its registered type name so that this
    // layer does not depend on the interface; empty when the scene has none.
    static engine::Ref<engine::Component> uiController;
    static std::array<bool, 3> achievementsAtStart;

    // The scorekeeper object of the current scene, or nullptr.
    static Scorekeeping* Instance() { return instance_.get(); }

    // Shows the scene's completion canvas with its transition; false when there is none. The
    // in-game interface installs it, since the canvases live above this layer.
    static std::function<bool()> showCompleteCanvas;

    void describe(engine::FieldVisitor& v) override;
    void awake() override;
    void start() override;
    void fixedUpdate() override;
    void onDestroy() override;
    // The front end calls this when the application goes to the background (true) or returns.
    void onApplicationPause(bool pausing);

    // Reports from the runners. kemboNumber 0 is the first runner; any other value the second.
    static void starpick(int kemboNumber);
    static void ghostpick(int kemboNumber);
    static void doublepick(int kemboNumber);
    static void twoB1Pick(int kemboNumber);
    static void rightJump();
    static void leftJump();
    static void landedOnABox();
    static void landedOnASprett();
    static void wasUnderground();
    static void gameOver();

    // From the level frame: the progress, 0 to 100; the first arrival at 100 is the victory.
    static void setPercent(float p);

    // From the canvases and the input.
    static void pause();
    static void resume();
    static void leftTouchSpotPressed();
    static void rightTouchSpotPressed();
    void reload(float waitTime);
    void menu(float waitTime);
    void nextLevel(float waitTime);
    void reloadAfterTransition();
    void menuAfterTransition();

    static int getRecordInt();
    static std::string getRecordString();
    static std::array<std::string, 3> achievementTexts();
    static std::array<bool, 3> achievementAccomplishments();
    static int numberAchievementsAccomplished();
    static std::array<bool, 3> savedAchievementAccomplishments();
    static void CheckAndSaveRecord();
    static void CheckAndSaveAchievements();

    // The attempt's start values (the reset of each attempt, not of the process).
    static void reset();

    // The lines this class wrote to the log since the process state was reset; the simulator
    // prints them with the outcome of an attempt.
    static const std::vector<std::string>& logLines() { return logLines_; }
    // How many scene transitions this class has been asked for (the simulator stops on one).
    static int transitionsAsked() { return transitionsAsked_; }

    static void resetStatics();

  private:
    static LevelAchievements* rules();
    static void logLine(const std::string& text);
    static void sendEvent(const std::string& name,
                          std::vector<std::pair<std::string, int>> entries);
    static void loadLevelScene(const Level* level);
    engine::Task loadAfter(float waitTime, std::function<void()> load);

    static engine::Ref<Scorekeeping> instance_;
    static std::vector<std::string> logLines_;
    static int transitionsAsked_;
};
