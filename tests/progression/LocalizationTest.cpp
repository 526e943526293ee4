#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/interface/TextLabel.h"
#include "platform/media/Input.h"
#include "platform/storage/Localization.h"
#include "progression/LocalizationManager.h"
#include "progression/LocalizeIt.h"

namespace {

class LocalizationTest : public ::testing::Test {
  protected:
    engine::Engine engine;
    void SetUp() override {
        auto& table = engine::localization();
        table.set("Pause", "Norsk", "Pause (no)");
        table.set("Pause", "English", "Pause (en)");
    }
};

TEST_F(LocalizationTest, NorwegianDevicesGetNorskAndEveryOtherEnglish) {
    const struct {
        const char* device;
        const char* language;
    } cases[] = {{"Norwegian", "Norsk"}, {"English", "English"}, {"Swedish", "English"},
                 {"Danish", "English"},  {"", "English"},        {"norwegian", "English"},
                 {"Norwegian", "Norsk"}};  // and back again: every lookup chooses anew
    for (const auto& c : cases) {
        engine::input().setSystemLanguage(c.device);
        SCOPED_TRACE(c.device);
        EXPECT_EQ(
            LocalizationManager::GetString("Pause"),
            std::string("Pause (") + (std::string(c.language) == "Norsk" ? "no" : "en") + ")");
        EXPECT_EQ(engine::localization().language(), c.language);
    }
}

TEST_F(LocalizationTest, AMissingKeyShowsItselfAndWarnsOnce) {
    engine::input().setSystemLanguage("English");
    EXPECT_EQ(LocalizationManager::GetString("NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(LocalizationManager::GetString("NoSuchKey"), "NoSuchKey");
    const std::string warning = "Localisation: no text for key \"NoSuchKey\" in English";
    EXPECT_EQ(engine::log().count(warning), 1u);
    EXPECT_EQ(engine::log().lines().back().level, engine::LogLevel::Warning);
    // A key present in one language only falls back in the other.
    engine::localization().set("OnlyEnglish", "English", "only");
    engine::input().setSystemLanguage("Norwegian");
    EXPECT_EQ(LocalizationManager::GetString("OnlyEnglish"), "OnlyEnglish");
    EXPECT_TRUE(engine::log().contains("Localisation: no text for key \"OnlyEnglish\" in Norsk"));
}

TEST_F(LocalizationTest, LocalizeItFillsItsLabelOnceWhenItStarts) {
    engine::input().setSystemLanguage("Norwegian");
    auto* object = engine::createObject("Title");
    auto* label = object->addComponent<engine::TextLabel>();
    auto* localize = object->addComponent<LocalizeIt>();
    localize->key = "Pause";
    EXPECT_EQ(label->text, "") << "nothing before the start";
    engine.frame();
    EXPECT_EQ(label->text, "Pause (no)");
    EXPECT_EQ(localize->text.get(), label);
    engine::input().setSystemLanguage("English");
    engine.frame();
    EXPECT_EQ(label->text, "Pause (no)") << "no refresh";

    // Without a label it says so and carries on.
    engine::createObject("Bare")->addComponent<LocalizeIt>()->key = "Pause";
    engine.frame();
    EXPECT_TRUE(engine::log().contains("LocalizeIt on Bare: no text label for \"Pause\""));
}

class LocalizationFileTest : public ::testing::Test {
  protected:
    engine::Engine engine;
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("tamberlo_loc_" + std::to_string(::getpid()) + ".json");
    void TearDown() override { std::filesystem::remove(file); }
    bool load(const std::string& json, std::string& error) {
        std::ofstream(file) << json;
        return engine::localization().load(file.string(), error);
    }
};

TEST_F(LocalizationFileTest, BrokenTablesAreRefusedWithTheJsonPath) {
    std::string error;
    ASSERT_TRUE(
        load(R"({"languages":["Norsk","English"],"texts":{"Go":{"Norsk":"Kjør","English":"Go"}}})",
             error))
        << error;
    const struct {
        const char* json;
        const char* where;
    } cases[] = {
        {"{ not json", ": /: not JSON"},
        {R"({"texts":{}})", "/languages"},
        {R"({"languages":["Norsk"],"texts":[]})", "/texts"},
        {R"({"languages":["Norsk"],"texts":{"Go":"Kjør"}})", "/texts/Go"},
        {R"({"languages":["Norsk"],"texts":{"Go":{"Norsk":3}}})", "/texts/Go/Norsk"},
        {R"({"languages":["Norsk"],"texts":{"Go":{"Svensk":"Kör"}}})", "/texts/Go/Svensk"},
    };
    for (const auto& c : cases) {
        error.clear();
        SCOPED_TRACE(c.json);
        EXPECT_FALSE(load(c.json, error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        engine::localization().setLanguage("Norsk");
        EXPECT_EQ(engine::localization().get("Go"), "Kjør") << "the old table stays";
    }
}

// Every key the game looks up, each with a real text in both languages; the texts that take
// numbers carry their markers.
TEST(LocalisationData, HasEveryKeyTheGameLooksUpInBothLanguages) {
    engine::Engine engine;
    auto& table = engine::localization();
    std::string error;
    ASSERT_TRUE(table.load(engine::Localization::defaultPath(), error)) << error;
    const char* const keys[] = {
        // level achievements
        "LevelAchievementJumpXTimes", "LevelAchievementJumpXTimesPlus",
        "LevelAchievementNoBoxLanding", "LevelAchievementNoDoubleJumps",
        "LevelAchievementFirstNinjaAllStars", "LevelAchievementLastNinjaAllStars",
        "LevelAchievementLastNinjaXStarsFirstNinjaYStars", "LevelAchievementNoStars",
        "LevelAchievementNoMushrooms", "LevelAchievementWasNotUnderground",
        "LevelAchievementWithoutPickup", "PowerupGhost",
        // catalogue, scorekeeper and in-game canvases
        "World1", "World2", "Level", "Record", "Go", "TapToSkip", "Pause", "Victory", "GameOver",
        "NewRecord", "GameCompleted", "NewAchievement", "Victory0", "Victory1", "Victory2",
        "GameOver0", "GameOver1", "GameOver2",
        // tutorial
        "DontCrash", "TryAgain", "YouCanDoIt", "TapToJump", "YouGotIt", "TapRight", "TapLeft"};
    const struct {
        const char* key;
        const char* markers;
    } numbered[] = {{"LevelAchievementJumpXTimes", "X"},
                    {"LevelAchievementJumpXTimesPlus", "X"},
                    {"LevelAchievementLastNinjaXStarsFirstNinjaYStars", "XY"}};
    for (const char* language : {"Norsk", "English"}) {
        table.setLanguage(language);
        for (const char* key : keys) {
            SCOPED_TRACE(testing::Message() << language << " " << key);
            ASSERT_TRUE(table.has(key, language));
            const std::string text = table.get(key);
            EXPECT_FALSE(text.empty());
        }
        for (const auto& n : numbered) {
            const std::string text = table.get(n.key);
            for (const char* m = n.markers; *m; ++m)
                EXPECT_EQ(std::count(text.begin(), text.end(), *m), 1) << language << " " << n.key;
        }
    }
    table.setLanguage("English");
    const std::string english = table.get("TapToJump");
    table.setLanguage("Norsk");
    EXPECT_NE(table.get("TapToJump"), english);
    EXPECT_FALSE(engine::log().contains("Localisation: no text for key \"TapToJump\" in Norsk"));
}

}  // namespace
