#pragma once
// The main menu's one controller: it records where the player is in the menu (for the whole
// process, so that a level left for the menu comes back to the same place), answers the buttons
// of every page, runs the sound, music and blood switches and starts the chosen level.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Object.h"

namespace engine {
class Button;
class ScrollView;
class TextLabel;
}  // namespace engine
class AchievementsCanvas;
class CanvasController;
class World;

class NewUIMenuController : public engine::Component {
  public:
    enum class MenuState : std::int32_t {
        NoState = 0,
        MainMenu = 1,
        About = 2,
        Settings = 3,
        WorldSelect = 4,
        LevelSelect = 5,
    };

    static MenuState menuState;

    World* world1 = nullptr;  // owned by the catalogue
    World* world2 = nullptr;
    std::string levelToLoad;
    engine::Ref<CanvasController> levelSelect;
    engine::Ref<CanvasController> sirkel;  // the circle that covers the screen before a level
    engine::Ref<AchievementsCanvas> achievements;
    engine::Ref<engine::TextLabel> moreThanks;
    engine::Ref<engine::Button> w2Button;
    engine::Ref<engine::Button> bloodOn;
    engine::Ref<engine::Button> bloodOff;
    engine::Ref<engine::Button> musicOn;
    engine::Ref<engine::Button> musicOff;
    engine::Ref<engine::Button> soundOn;
    engine::Ref<engine::Button> soundOff;
    engine::Ref<engine::Button> reducedMotionOn;
    engine::Ref<engine::Button> reducedMotionOff;
    engine::Ref<engine::ScrollView> levelScrollView;
    engine::Ref<engine::Button> website;  // hidden when the build names no address for it
    engine::Ref<engine::Button> rate;

    // The addresses the About page's buttons open, as the build was configured (CMake's
    // TAMBERLO_WEBSITE_URL and TAMBERLO_RATE_URL); empty: none.
    static std::string websiteAddress;
    static std::string rateAddress;

    void describe(engine::FieldVisitor& v) override;
    void start() override;

    void showMainMenu();
    void showSettings();
    void showWorldSelect();
    void showLevelSelect();
    void showNothing();
    void showAchievements(int world, int l);
    void backFromAchievements();
    void selectLevel(int l, int worldNumber);
    // The endless run, through the same covering circle as a level.
    void selectEndless();
    // The tutorial again, from the settings page, through the same circle.
    void playTutorial();
    void loadLevelToLoad();
    void loadLevel(const std::string& name, float waitTime);
    void openSound();
    void closeSound();
    void toURL(const std::string& url);
    void toAppStore();
    void openWebsite();
    // The quit question's Quit: the game closes.
    void quitGame();
    void rateTheGame();
    void updateMoreText();
    void onBloodOff();
    void onBloodOn();
    void onMusicOff();
    void onMusicOn();
    void onSoundOff();
    void onSoundOn();
    void onReducedMotionOff();
    void onReducedMotionOn();
    // The next language table, stored as the player's choice; the texts of the scene follow.
    void onLanguage();

    // The scene name of a level: "L", "A" for world 1 or "B" for any other, the number.
    static std::string levelSceneName(int l, int worldNumber);
    static void registerOperations();
    static void resetStatics();

  private:
    void changeState(MenuState s);
    void updateSettings();
    engine::Task loadAfter(std::string name, float waitTime);
    engine::Task uncoverIfStillHere();
};
