// The main menu scene as shipped, driven through its buttons with taps and keys the way a player
// reaches them: the world summaries, the level swords, the settings switches, the start of a
// level and the page the menu comes back to.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/EventSystem.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/ScrollView.h"
#include "platform/interface/TextLabel.h"
#include "platform/media/Audio.h"
#include "platform/media/Input.h"
#include "platform/storage/Prefs.h"
#include "presentation/SoundManager.h"
#include "progression/PrefsManager.h"
#include "progression/Savings.h"
#include "progression/Scorekeeping.h"
#include "ui/ingame/AchievementsCanvas.h"
#include "ui/ingame/GameMenuCanvas.h"
#include "ui/ingame/PauseCanvas.h"
#include "ui/menu/LevelSwordNewUI.h"
#include "ui/menu/NewUIMenuController.h"

namespace {

using engine::TouchPhase;
using engine::Vec2;
using State = NewUIMenuController::MenuState;

// SetUp prepares the engine, the settings and the sound but does not open the menu, so a test can
// first store records or set the menu's static fields and then call open(). From there the helpers
// send input through whole frames, find objects by path and read the recorded audio requests.
// Records, switches and return points reach the menu through the settings store and static fields,
// which outlive a scene.
class MainMenu : public ::testing::Test {
  protected:
    // Shares its name with the namespace. Before "::" the compiler looks for namespaces and types
    // alone, so engine::prefs() still works while engine->frame() uses this member.
    std::unique_ptr<engine::Engine> engine;
    Vec2 lastTap{};

    static void SetUpTestSuite() { registerGameComponents(); }

    void SetUp() override {
        engine = std::make_unique<engine::Engine>();
        // Keeps the settings in memory, so a test neither reads nor changes a player's stored
        // progress.
        engine::prefs().openInMemory();
        std::string error;
        // The sounds have to be loaded before the menu opens, because opening it already plays
        // some. The data path macro must be a string literal, as it is joined to the file name
        // here.
        ASSERT_TRUE(engine::audio().loadItems(TAMBERLO_SOURCE_DATA "/audio.json", error)) << error;
        engine::input().setScreen(1280, 720, 96.0f);
    }

    // Can be called again within one test: Single mode replaces the scene that is loaded, while
    // the settings stay. An ASSERT in here ends this helper and not the calling test.
    void open() {
        std::string error;
        ASSERT_TRUE(engine->loadSceneNow("MenuNewUI", engine::LoadSceneMode::Single, &error))
            << error;
        frames(2);
    }
    // Each engine frame is paired with an input frame. Calling engine->frame() alone would leave
    // the input's own frame where it was.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::input().beginFrame();
            engine->frame();
        }
    }
    // Events go in between the start of the input frame and the engine's frame, so the interface
    // sees them in exactly that frame.
    template <class Fn>
    void frameWith(Fn events) {
        engine::input().beginFrame();
        events(engine::input());
        engine->frame();
    }
    // Inactive objects too: the root by name, then down its children.
    engine::GameObject* object(const std::string& path) {
        // "LevelSelect/List/Content" looks up the root "LevelSelect" and then "List/Content" below
        // it. A path without a slash is the root's name alone. A miss records a failure and
        // returns null, so callers that go on have to check.
        const std::size_t slash = path.find('/');
        engine::GameObject* o = engine->find(path.substr(0, slash));
        if (o && slash != std::string::npos) {
            engine::Transform* t = o->transform().find(path.substr(slash + 1));
            o = t ? t->gameObject() : nullptr;
        }
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    // A tap on the middle of the object's rectangle, where a player would put a finger.
    void tap(const std::string& path) { tap(object(path), path); }
    // Takes three frames: one for the press, one for the release and one for the menu to act on
    // it. Tests that measure time after a tap start from there. A null object returns quietly when
    // it came from object(), which has already reported it.
    void tap(engine::GameObject* o, const std::string& path) {
        if (!o) return;
        auto* rect = o->getComponent<engine::RectTransform>();
        ASSERT_NE(rect, nullptr) << path;
        // object() also finds inactive objects, so without this check a tap could aim at something
        // no player can see.
        ASSERT_TRUE(o->activeInHierarchy()) << path << " is not on screen";
        engine::layoutInterface();  // where it lies now, as the touch's frame will see it
        const Vec2 at = rect->screenBounds().center();
        lastTap = at;
        // Press and release need frames of their own and the same finger number, so that the two
        // are taken as one tap.
        frameWith([&](engine::Input& in) { in.touch(3, at, TouchPhase::Began); });
        frameWith([&](engine::Input& in) { in.touch(3, at, TouchPhase::Ended); });
        frames(1);
    }
    // Press and release are separate frames here too. There is no third frame, so tests that
    // expect a page to change add one themselves.
    void key(engine::Key k) {
        frameWith([&](engine::Input& in) { in.keyDown(k); });
        frameWith([&](engine::Input& in) { in.keyUp(k); });
    }
    // Falls back to a text that is not an expected value, so a missing label fails the comparison
    // instead of crashing.
    std::string text(const std::string& path) {
        engine::GameObject* o = object(path);
        auto* label = o ? o->getComponent<engine::TextLabel>() : nullptr;
        return label ? label->text : "<no label>";
    }
    // True needs both an enabled canvas and active parents, so a page hidden either way counts as
    // off.
    bool canvasOn(const std::string& page) {
        engine::GameObject* o = object(page);
        auto* c = o ? o->getComponent<engine::Canvas>() : nullptr;
        return c && c->isActiveAndEnabled();
    }
    // Returns the recorder's own list, so clearing it through this reference empties the record
    // itself.
    std::vector<engine::RecordingAudioBackend::Call>& calls() {
        return engine::audio().recorder()->calls;
    }
    // "op name" of each audio request since the last take.
    std::vector<std::string> take() {
        // Emptying the list makes each take cover just the time since the one before. A request
        // without a name keeps the blank after its op, which is why a test looks for "stopMusic "
        // with a space at the end.
        std::vector<std::string> out;
        for (const auto& c : calls()) out.push_back(c.op + " " + c.name);
        calls().clear();
        return out;
    }
    // Compares whole entries: "play jump" does not match a longer name that begins with it.
    bool played(const std::vector<std::string>& ops, const std::string& op) {
        return std::find(ops.begin(), ops.end(), op) != ops.end();
    }
    // World 1 and level 3 give LevelSelect/List/Content/World1/Level3.
    LevelSwordNewUI* sword(int world, int level) {
        engine::GameObject* o = object("LevelSelect/List/Content/World" + std::to_string(world) +
                                       "/Level" + std::to_string(level));
        return o ? o->getComponent<LevelSwordNewUI>() : nullptr;
    }
    // Starts from the main page, where the play button has to be on screen; the world number picks
    // the tile.
    void toLevelList(int world) {
        tap("MainPage/PlayButton");
        tap("WorldSelect/World" + std::to_string(world));
        frames(120);  // the swords rise into the list, their blades out of the scabbards
    }
};

// The percentage is the sum of the eight levels' records divided by 8, with each record capped at
// 100. A sum of 4 gives 0.5 and shows 0, 12 gives 1.5 and shows 2, and 30 gives 3.75 and shows 4.
// In the full case the stars are 1 + 2 + 3 from 200, 300 and 400; the 250 adds none. Both totals
// of 24 are three for each of eight levels.
TEST_F(MainMenu, WorldTilesSumTheStoredRecords) {
    const struct {
        const char* name;
        std::vector<int> records;  // levels 1.. of world 1; -1 leaves the key out
        int achievements;          // saved on level 1, from achievement 0 up
        const char* percent;
        const char* stars;
        const char* achieved;
    } cases[] = {
        {"a sum of 4 is half a percent, rounded to even", {4}, 0, "0%", "0/24", "0/24"},
        {"a sum of 12 is one and a half", {12}, 0, "2%", "0/24", "0/24"},
        {"99 counts as 99: 12.5 rounds to even", {99, 1}, 0, "12%", "0/24", "0/24"},
        {"won levels count 100 each; stars only for exact records",
         {100, 200, 300, 400, 250, 100, 100, 100},
         3,
         "100%",
         "6/24",
         "3/24"},
        {"an unfinished level's saved achievements count", {30}, 2, "4%", "0/24", "2/24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the records of the case before, which would otherwise add to this sum.
        engine::prefs().deleteAll();
        for (std::size_t i = 0; i < c.records.size(); ++i)
            if (c.records[i] >= 0) Savings::saveRecord(1, static_cast<int>(i) + 1, c.records[i]);
        for (int a = 0; a < c.achievements; ++a) Savings::saveAchievement(1, 1, a);
        // 400 is capped at 100, so world 2 shows 100 / 8 = 12.5, rounded to 12, and the three
        // stars of that one level.
        Savings::saveRecord(2, 8, 400);  // the other world's tile is counted on its own
        open();
        tap("MainPage/PlayButton");
        ASSERT_TRUE(canvasOn("WorldSelect"));
        EXPECT_FALSE(canvasOn("MainPage"));
        EXPECT_EQ(NewUIMenuController::menuState, State::WorldSelect);
        EXPECT_EQ(text("WorldSelect/World1/Percent"), c.percent);
        EXPECT_EQ(text("WorldSelect/World1/Stars"), c.stars);
        EXPECT_EQ(text("WorldSelect/World1/Achievements"), c.achieved);
        EXPECT_EQ(text("WorldSelect/World2/Percent"), "12%");
        EXPECT_EQ(text("WorldSelect/World2/Stars"), "3/24");
        EXPECT_EQ(text("WorldSelect/World2/Achievements"), "0/24");
    }
}

// The heights fit a base of 10, plus 0.8 for each percent up to 100, plus 15 for each star and
// each achievement. Record 99 gives 10 + 79.2 = 89.2; 400 with three achievements gives 10 + 80 +
// 45 + 45 = 180. Record 250 has one star here, although the world tile counts none for it.
TEST_F(MainMenu, BladesRiseWithRecordStarsAndAchievements) {
    const struct {
        int record;  // -1: never played
        int achievements;
        float height;
        const char* percent;  // "" when the star banner shows instead
        int stars;
    } cases[] = {
        {-1, 0, 10.0f, "0%", 0},   {99, 0, 89.2f, "99%", 0}, {100, 0, 90.0f, "", 0},
        {99, 3, 134.2f, "99%", 0}, {400, 3, 180.0f, "", 3},  {200, 1, 120.0f, "", 1},
        {300, 0, 120.0f, "", 2},   {250, 0, 105.0f, "", 1},
    };
    // The row's position is its level: eight rows fill the eight swords of world 1.
    int level = 1;
    for (const auto& c : cases) {
        // With -1 nothing is stored, so the first sword shows what a level without a record looks
        // like.
        if (c.record >= 0) Savings::saveRecord(1, level, c.record);
        for (int a = 0; a < c.achievements; ++a) Savings::saveAchievement(1, level, a);
        ++level;
    }
    open();
    toLevelList(1);
    ASSERT_TRUE(canvasOn("LevelSelect"));
    EXPECT_TRUE(object("LevelSelect/List/Content/World1")->activeSelf());
    EXPECT_FALSE(object("LevelSelect/List/Content/World2")->activeSelf());
    level = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << level << ", record " << c.record);
        LevelSwordNewUI* s = sword(1, level);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->levelNo, level);
        // The target height is exact, while the blade itself is still moving towards it or
        // settling, so the check below allows a tenth: 1 unit at 10 and 18 at 180.
        EXPECT_FLOAT_EQ(s->swordHeight, c.height);
        // Risen into the list, the blade close to its height.
        EXPECT_EQ(s->rectTransform->anchoredPosition.y, 0.0f);
        const float blade = s->sword->getComponent<engine::RectTransform>()->anchoredPosition.y;
        EXPECT_NEAR(blade, c.height, c.height * 0.1f);
        // The percentage and the star banner share the place, so exactly one of them is active. A
        // record of 100 already switches to the banner, though it has no star yet.
        EXPECT_EQ(s->percent->gameObject()->activeSelf(), c.percent[0] != '\0');
        if (c.percent[0]) {
            EXPECT_EQ(s->percent->text, c.percent);
        }
        EXPECT_EQ(s->starBanner->gameObject()->activeSelf(), c.percent[0] == '\0');
        EXPECT_EQ(s->star1->gameObject()->activeSelf(), c.stars >= 1);
        EXPECT_EQ(s->star2->gameObject()->activeSelf(), c.stars >= 2);
        EXPECT_EQ(s->star3->gameObject()->activeSelf(), c.stars >= 3);
        EXPECT_EQ(s->levelNumber->text, std::to_string(level));
        // A met achievement takes the world's colour, the others stay dim.
        EXPECT_EQ(s->achievement1->color.a, c.achievements >= 1 ? 1.0f : 0.3f);
        EXPECT_EQ(s->achievement3->color.a, c.achievements >= 3 ? 1.0f : 0.3f);
        ++level;
    }
    // Each sword stands 220 units right of the one before.
    EXPECT_EQ(sword(1, 4)->rectTransform->anchoredPosition.x -
                  sword(1, 3)->rectTransform->anchoredPosition.x,
              220.0f);
}

TEST_F(MainMenu, SoundSwitchesPlayOnTheAudibleSide) {
    open();
    tap("MainPage/SettingsButton");
    ASSERT_TRUE(canvasOn("Settings"));
    EXPECT_TRUE(object("Settings/Panel/SoundOn")->activeSelf());
    EXPECT_FALSE(object("Settings/Panel/SoundOff")->activeSelf());
    // Throws away the sounds of opening the menu and the settings, so the next take holds the
    // switch's own.
    take();
    tap("Settings/Panel/SoundOn");
    // "jump" is heard: it was played before the sounds went quiet.
    EXPECT_TRUE(played(take(), "play jump"));
    // The running flag and the stored setting have to change together. The fallback of -1 keeps a
    // missing key from passing as a stored 0.
    EXPECT_FALSE(SoundManager::SOUNDS_ARE_ON);
    EXPECT_EQ(engine::prefs().getInt(PrefsManager::SOUND_PREF_KEY, -1), 0);
    EXPECT_FALSE(object("Settings/Panel/SoundOn")->activeSelf());
    EXPECT_TRUE(object("Settings/Panel/SoundOff")->activeSelf());
    tap("Settings/Panel/SoundOff");
    // The gong reads the stored setting, so it was played after the sounds came back.
    EXPECT_TRUE(played(take(), "play gong"));
    EXPECT_TRUE(SoundManager::SOUNDS_ARE_ON);
    EXPECT_EQ(engine::prefs().getInt(PrefsManager::SOUND_PREF_KEY, -1), 1);

    tap("Settings/Panel/MusicOn");
    std::vector<std::string> ops = take();
    // Stopping the track by its name or stopping the music as a whole both count.
    EXPECT_TRUE(played(ops, "stop MenuMusicNoIntro") || played(ops, "stopMusic "));
    EXPECT_EQ(engine::prefs().getInt(PrefsManager::MUSIC_PREF_KEY, -1), 0);
    tap("Settings/Panel/MusicOff");
    EXPECT_TRUE(played(take(), "playMusic MenuMusicNoIntro"));
    tap("Settings/Panel/BloodOn");
    EXPECT_EQ(engine::prefs().getInt(PrefsManager::BLOOD_PREF_KEY, -1), 0);
    tap("Settings/Panel/BloodOff");
    // Switching blood back on gives its own sound, as the other two switches do.
    EXPECT_TRUE(played(take(), "play splat"));
    EXPECT_EQ(engine::prefs().getInt(PrefsManager::BLOOD_PREF_KEY, -1), 1);
}

TEST_F(MainMenu, StartsSilentWithMusicOff) {
    // The second round reopens the menu in the same engine with music stored as off.
    for (bool music : {true, false}) {
        SCOPED_TRACE(music);
        engine::prefs().setInt(PrefsManager::MUSIC_PREF_KEY, music ? 1 : 0);
        // Forgets the music and the requests of the round before, so what is found afterwards
        // belongs to this opening.
        engine::audio().recorder()->music.clear();
        calls().clear();
        open();
        const std::vector<std::string> ops = take();
        EXPECT_EQ(played(ops, "playMusic MenuMusicNoIntro"), music);
        // The greeting is a sound and not music, so it is heard in both rounds.
        EXPECT_TRUE(played(ops, "play mainmenu"));
        // Opening the menu also stores 0 for the tutorial setting.
        EXPECT_EQ(engine::prefs().getInt(PrefsManager::SHOW_TUTORIAL_PREF_KEY, -1), 0);
        // The switch shows what is stored.
        tap("MainPage/SettingsButton");
        EXPECT_EQ(object("Settings/Panel/MusicOn")->activeSelf(), music);
        EXPECT_EQ(object("Settings/Panel/MusicOff")->activeSelf(), !music);
    }
}

// A tap on a sword only names the level and starts the circle. The load follows when the circle
// has closed, so the test looks at the menu in between and again after the load.
TEST_F(MainMenu, ChosenLevelLoadsAfterTheCircle) {
    open();
    toLevelList(2);
    // Drops the sounds of the way here, leaving the tap's own for the check below.
    take();
    tap("LevelSelect/List/Content/World2/Level3/ScabbardUnlocked");
    EXPECT_TRUE(engine::log().contains("Play 3"));
    EXPECT_TRUE(Scorekeeping::startWithIntro);
    EXPECT_TRUE(played(take(), "play swordswosh"));
    // These pointers belong to the menu's scene and must not be used after the load, which removes
    // it.
    auto* menu = object("NewUIMenu")->getComponent<NewUIMenuController>();
    EXPECT_EQ(menu->levelToLoad, "LB3");
    EXPECT_EQ(NewUIMenuController::menuState, State::LevelSelect);
    auto* circle = object("Sirkel")->getComponent<engine::Animator>();
    EXPECT_TRUE(circle->isInState("covering"));
    EXPECT_FALSE(engine::log().contains("loadLevelToLoad LB3"));
    // 40 frames are about 0.67 s, a little more than the circle needs. The load has then been
    // asked for, and two more frames carry it out.
    frames(40);  // the circle closes over the screen in 0.6 s
    EXPECT_TRUE(engine::log().contains("loadLevelToLoad LB3"));
    frames(2);
    EXPECT_EQ(engine->find("NewUIMenu"), nullptr);
    const Scorekeeping* keeper = Scorekeeping::Instance();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->worldNumber, 2);
    EXPECT_EQ(keeper->levelNumber, 3);
}

TEST_F(MainMenu, SettingsPlaysTheTutorialAgainFromItsStart) {
    open();
    tap("MainPage/SettingsButton");
    ASSERT_TRUE(canvasOn("Settings"));
    // A value other than 0, to show that the button resets the count rather than finding it at 0.
    Scorekeeping::tutorialCount = 3;
    tap("Settings/Tutorial");
    EXPECT_EQ(text("Settings/Tutorial/Label"), "Play tutorial again");
    auto* menu = object("NewUIMenu")->getComponent<NewUIMenuController>();
    EXPECT_EQ(menu->levelToLoad, "LA0");
    EXPECT_EQ(Scorekeeping::tutorialCount, 0);
    // 0.7 s: the circle's 0.6 s and a few frames for the scene to change.
    frames(42);
    EXPECT_TRUE(engine::log().contains("loadLevelToLoad LA0"));
    EXPECT_NE(engine->find("TutorialCanvas"), nullptr);
}

TEST_F(MainMenu, AMissingLevelLeavesTheMenuAndOpensTheCircleAgain) {
    open();
    toLevelList(2);
    tap("LevelSelect/List/Content/World2/Level3/ScabbardUnlocked");
    auto* menu = object("NewUIMenu")->getComponent<NewUIMenuController>();
    // Replaced while the circle is still closing. The name is read when the circle is done, so
    // this one is what gets loaded.
    menu->levelToLoad = "LB9";  // a level the data folder does not have
    auto* circle = object("Sirkel")->getComponent<engine::Animator>();
    frames(40);
    EXPECT_TRUE(engine::log().contains("loadLevelToLoad LB9"));
    bool named = false;
    // The ordinary load message also contains "LB9", so the level of the line is what tells the
    // failure apart.
    for (const auto& line : engine::log().lines())
        named = named || (line.level == engine::LogLevel::Error &&
                          line.text.find("LB9") != std::string::npos);
    EXPECT_TRUE(named);
    ASSERT_NE(engine->find("NewUIMenu"), nullptr);
    // Time for the circle to open again; if it stayed closed, the menu would remain covered.
    frames(40);
    EXPECT_TRUE(circle->isInState("open"));
    EXPECT_TRUE(canvasOn("LevelSelect"));
}

TEST_F(MainMenu, OnANarrowScreenTheListScrollsToTheFocusedSword) {
    // 4:3 instead of 16:9, which leaves too little width for eight swords at 220 units each.
    engine::input().setScreen(1024, 768, 96.0f);
    open();
    toLevelList(1);
    auto bounds = [&](const std::string& path) {
        return object(path)->getComponent<engine::RectTransform>()->screenBounds();
    };
    const engine::Rect view = bounds("LevelSelect/List");
    engine::GameObject* last = object("LevelSelect/List/Content/World1/Level8");
    ASSERT_GT(bounds("LevelSelect/List/Content/World1/Level8").xMax(), view.xMax())
        << "the list fits; nothing to scroll";
    // Right arrows walk the focus along the swords; the list follows it.
    auto focusedSword = [] {
        // The focus rests on a control inside the sword, so its parent is the level object to
        // compare with. Nothing selected gives null.
        engine::Selectable* s = engine::eventSystem().selected();
        return s ? s->transform().parent()->gameObject() : nullptr;
    };
    // The first arrow brings the focus up; the right arrows then move it.
    key(engine::Key::DownArrow);
    // The limit of 24 presses ends the loop if the focus gets stuck, and the assertion after it
    // reports that.
    for (int i = 0; i < 24 && focusedSword() != last; ++i) key(engine::Key::RightArrow);
    ASSERT_EQ(focusedSword(), last);
    frames(3);
    // Measured on the focused control itself after a few frames of scrolling, with half a pixel of
    // slack for rounding.
    const engine::Rect at =
        engine::eventSystem().selected()->getComponent<engine::RectTransform>()->screenBounds();
    EXPECT_LE(at.xMax(), view.xMax() + 0.5f);
    EXPECT_GE(at.x, view.x - 0.5f);
}

TEST_F(MainMenu, OnANarrowScreenTheWheelScrollsTheListFromBetweenTheSwords) {
    engine::input().setScreen(1024, 768, 96.0f);
    open();
    toLevelList(1);
    auto* list = object("LevelSelect/List")->getComponent<engine::ScrollView>();
    auto bounds = [&](const std::string& path) {
        return object(path)->getComponent<engine::RectTransform>()->screenBounds();
    };
    const engine::Rect first = bounds("LevelSelect/List/Content/World1/Level1");
    const engine::Rect second = bounds("LevelSelect/List/Content/World1/Level2");
    // The middle of the gap between two swords, at their height, so the wheel turns over the list
    // and not over a sword. The assertion below makes sure there is a gap.
    const Vec2 between{(first.xMax() + second.x) / 2, first.center().y};
    ASSERT_LT(first.xMax(), between.x);
    const float before = list->normalizedPosition().x;
    auto wheel = [&](float notches) {
        // Pointer and wheel go into the same frame, so the turn counts at the new place.
        frameWith([&](engine::Input& in) {
            in.mouseMove(between);
            in.mouseWheel({0, notches});
        });
        frames(1);
    };
    // A negative notch moves the view right: the position grows and the first sword shifts left.
    wheel(-1);
    EXPECT_GT(list->normalizedPosition().x, before);
    EXPECT_LT(bounds("LevelSelect/List/Content/World1/Level1").x, first.x);
    // Far more than the list is long, so the position has to stop at exactly 1 with the last sword
    // inside the view.
    wheel(-20);
    EXPECT_FLOAT_EQ(list->normalizedPosition().x, 1.0f);
    EXPECT_LE(bounds("LevelSelect/List/Content/World1/Level8").xMax(),
              bounds("LevelSelect/List").xMax() + 0.5f);
}

TEST_F(MainMenu, EndlessGoesThroughTheCircleToo) {
    open();
    tap("MainPage/EndlessButton");
    EXPECT_TRUE(object("Sirkel")->getComponent<engine::Animator>()->isInState("covering"));
    frames(40);
    EXPECT_TRUE(engine::log().contains("loadLevelToLoad Endless"));
    bool requested = false;
    // Checked before the next frames carry the request out and the menu is gone.
    for (const auto& r : engine->sceneRequests()) requested = requested || r.scene == "Endless";
    EXPECT_TRUE(requested);
    frames(2);
    EXPECT_EQ(engine->find("NewUIMenu"), nullptr);
    EXPECT_NE(engine->find("EndlessController"), nullptr);
}

TEST_F(MainMenu, ComesBackToTheLevelListOfTheWorldLeft) {
    // Both values are set before the menu opens, as a level does on leaving. State and world
    // belong together: "W2" picks world 2's list and is used up by the opening.
    NewUIMenuController::menuState = State::LevelSelect;
    PrefsManager::menuStartingPoint = "W2";
    calls().clear();
    open();
    EXPECT_EQ(NewUIMenuController::menuState, State::LevelSelect);
    EXPECT_TRUE(canvasOn("LevelSelect"));
    EXPECT_FALSE(canvasOn("MainPage"));
    EXPECT_TRUE(object("LevelSelect/List/Content/World2")->activeSelf());
    EXPECT_FALSE(object("LevelSelect/List/Content/World1")->activeSelf());
    EXPECT_EQ(text("LevelSelect/Title"), "Forest");
    EXPECT_EQ(PrefsManager::menuStartingPoint, "");
    // The menu still greets with its own sound first.
    ASSERT_FALSE(calls().empty());
    const std::vector<std::string> ops = take();
    // Looks for "play " with its blank at the very start of an entry, so that "playMusic ..." is
    // passed over.
    const auto first = std::find_if(ops.begin(), ops.end(),
                                    [](const std::string& s) { return s.rfind("play ", 0) == 0; });
    ASSERT_NE(first, ops.end());
    EXPECT_EQ(*first, "play mainmenu");
}

// The panel pops in from its hidden scale each time, not only the first.
TEST_F(MainMenu, AchievementsPanelPopsInAgainAfterItWasClosed) {
    open();
    toLevelList(1);
    // Found through its canvas: a world tile has an "Achievements" child too.
    auto* canvas = engine::findObjectOfType<AchievementsCanvas>(true);
    ASSERT_NE(canvas, nullptr);
    engine::Transform* panel = canvas->transform().find("Panel");
    ASSERT_NE(panel, nullptr);
    // The canvas object can stay findable after closing, so being open is judged by its canvas
    // component.
    auto shown = [&] { return canvas->canvas && canvas->canvas->isActiveAndEnabled(); };
    // Opens the panel and notes its scale after each of 20 frames, which gives the whole pop-in as
    // a list of numbers.
    auto popIn = [&] {
        sword(1, 1)->achievementsPressed();
        std::vector<float> scales;
        for (int i = 0; i < 20; ++i) {
            frames(1);
            scales.push_back(panel->localScale.x);
        }
        return scales;
    };
    const std::vector<float> first = popIn();
    // The first frame has to be visibly smaller than full size, or the comparison below would hold
    // for a panel that does not move at all.
    ASSERT_LT(first.front(), 0.95f);
    EXPECT_FLOAT_EQ(first.back(), 1.0f);
    tap(panel->find("Close")->gameObject(), "Close");
    frames(30);
    EXPECT_FALSE(shown());
    // The steps must match number for number. A tweener that kept its old progress would begin the
    // second time at full size.
    EXPECT_EQ(popIn(), first);
    EXPECT_TRUE(shown());
}

TEST_F(MainMenu, KeyboardMovesThroughThePagesAndEscapeGoesBack) {
    // The build names a website and no page to rate the game on.
    const std::string website = NewUIMenuController::websiteAddress;
    // Both addresses are static and outlive the test, so the old values are kept here and put back
    // at the end.
    const std::string rate = NewUIMenuController::rateAddress;
    NewUIMenuController::websiteAddress = "https://tamberlo.test/";
    NewUIMenuController::rateAddress.clear();
    open();
    ASSERT_TRUE(canvasOn("MainPage"));
    // Escape on the main page asks before the game closes; Escape again keeps playing.
    key(engine::Key::Escape);
    frames(1);
    EXPECT_TRUE(canvasOn("QuitConfirm"));
    key(engine::Key::Escape);
    frames(1);
    EXPECT_FALSE(canvasOn("QuitConfirm"));
    // Closing the question with Escape must not count as a yes.
    EXPECT_FALSE(engine::quitRequested());
    tap("MainPage/QuitButton");
    tap("QuitConfirm/Panel/Quit");
    EXPECT_TRUE(engine::quitRequested());
    // A quit is just a request here and frames go on, so the question is closed again before the
    // rest of the test.
    key(engine::Key::Escape);
    frames(1);
    ASSERT_FALSE(canvasOn("QuitConfirm"));
    // An arrow shows the focus on the first button, Enter presses it.
    key(engine::Key::DownArrow);
    ASSERT_NE(engine::eventSystem().selected(), nullptr);
    EXPECT_EQ(engine::eventSystem().selected()->gameObject()->name, "PlayButton");
    key(engine::Key::Return);
    frames(1);
    EXPECT_TRUE(canvasOn("WorldSelect")) << engine::eventSystem().lastClickedPath();
    // The focus follows onto the new page, still shown.
    ASSERT_NE(engine::eventSystem().selected(), nullptr);
    EXPECT_TRUE(engine::eventSystem().focusVisible());
    EXPECT_EQ(engine::eventSystem().selected()->gameObject()->name, "World1");
    key(engine::Key::RightArrow);
    // The focus moves within the key's own two frames; changing a page takes the extra frame used
    // elsewhere.
    EXPECT_EQ(engine::eventSystem().selected()->gameObject()->name, "World2");
    key(engine::Key::Escape);
    frames(1);
    EXPECT_TRUE(canvasOn("MainPage"));
    EXPECT_FALSE(canvasOn("WorldSelect"));
    EXPECT_EQ(NewUIMenuController::menuState, State::MainMenu);

    tap("MainPage/AboutButton");
    EXPECT_EQ(text("About/Panel/Thanks"), "Thank you for playing Tamberlo!");
    // Without an address to rate the game on, the button stays hidden, while the website button
    // works.
    EXPECT_FALSE(object("About/Panel/Rate")->activeInHierarchy());
    tap("About/Panel/Website");
    EXPECT_TRUE(engine::log().contains("Open URL https://tamberlo.test/"));
    key(engine::Key::Escape);
    frames(1);
    EXPECT_TRUE(canvasOn("MainPage"));
    NewUIMenuController::websiteAddress = website;
    NewUIMenuController::rateAddress = rate;
}

TEST_F(MainMenu, ArrowsGoToTheNearestControlThatWay) {
    open();
    toLevelList(1);
    // Starts from a control outside the list, so the arrow has to cross over into it by position
    // and land on the first sword.
    auto* back = object("LevelSelect/Back")->getComponent<engine::Button>();
    engine::eventSystem().setSelected(back, true);
    key(engine::Key::RightArrow);
    ASSERT_NE(engine::eventSystem().selected(), nullptr);
    EXPECT_EQ(engine::eventSystem().selected()->transform().parent()->gameObject()->name, "Level1");
}

// The full round trip: the menu loads a level, the level is paused, and its game menu leads back.
// The level stores "W1" and the menu reads it, so this covers the writing side of the return as
// well.
TEST_F(MainMenu, ALevelLeftForTheMenuReopensItsWorldsList) {
    open();
    toLevelList(1);
    tap("LevelSelect/List/Content/World1/Level1/ScabbardUnlocked");
    frames(40);
    // Gathered for the failure messages alone, so a failed load shows its reason in the test's
    // output.
    std::string logged;
    for (const auto& line : engine::log().lines()) logged += line.text + "\n";
    ASSERT_NE(engine->find("Level"), nullptr) << "LA1 did not load:\n" << logged;
    // Expected to be gone. If a menu is still there, the text names the parent of each one before
    // the assertion fails.
    if (engine->find("NewUIMenu")) {
        for (const auto& o : engine->objects())
            if (o->name == "NewUIMenu")
                logged += "Menu under " +
                          (o->transform().parent() ? o->transform().parent()->gameObject()->name
                                                   : std::string("root")) +
                          "\n";
    }
    ASSERT_EQ(engine->find("NewUIMenu"), nullptr) << logged;
    frames(5);
    // The level's own pause button, then its game menu's menu button once the menu answers; the
    // end of the menu's leaving animation loads the menu.
    auto* pause = engine::findObjectOfType<PauseCanvas>();
    ASSERT_NE(pause, nullptr);
    // A tap on the track skips the camera intro the menu asked for; the pause button then shows.
    EXPECT_TRUE(Scorekeeping::introPlaying);
    frameWith([](engine::Input& in) { in.touch(4, {320, 360}, TouchPhase::Began); });
    frameWith([](engine::Input& in) { in.touch(4, {320, 360}, TouchPhase::Ended); });
    // The waits in this test stop after 300 frames, 5 s, so a state that does not arrive fails a
    // check instead of hanging.
    for (int i = 0; i < 300 && Scorekeeping::introPlaying; ++i) frames(1);
    // One second for the pause button to come on screen, since tap() refuses an inactive object.
    frames(60);
    tap(pause->gameObject()->transform().find("PauseButton")->gameObject(), "PauseButton");
    EXPECT_TRUE(Scorekeeping::paused);
    auto* gameMenu = engine::findObjectOfType<GameMenuCanvas>();
    ASSERT_NE(gameMenu, nullptr);
    // The game menu takes presses once its entrance is over; an earlier tap would be lost.
    for (int i = 0; i < 300 && !gameMenu->clickready; ++i) frames(1);
    ASSERT_TRUE(gameMenu->clickready);
    ASSERT_NE(gameMenu->menuButton, nullptr);
    tap(gameMenu->menuButton->gameObject(), "menu button");
    // Stored as soon as the button is pressed, before the menu scene is loaded to read it.
    EXPECT_EQ(PrefsManager::menuStartingPoint, "W1");
    for (int i = 0; i < 300 && !engine->find("NewUIMenu"); ++i) frames(1);
    frames(2);
    ASSERT_NE(engine->find("NewUIMenu"), nullptr);
    EXPECT_EQ(NewUIMenuController::menuState, State::LevelSelect);
    EXPECT_TRUE(canvasOn("LevelSelect"));
    EXPECT_TRUE(object("LevelSelect/List/Content/World1")->activeSelf());
    EXPECT_FALSE(canvasOn("MainPage"));
}

}  // namespace
