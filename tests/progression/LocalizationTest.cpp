/*
 * Checks how texts are looked up by key, from choosing the language to reading the table files.
 * The first fixture sets small tables in memory, the second writes JSON files to a temporary
 * folder, and the last test loads the default folder's tables. A language comes from a forced
 * setting, else the stored choice, else the system locale, and a text missing in it is taken from
 * English. The tables belong to the engine, so every test builds its own engine before touching
 * them.
 */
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
#include "platform/storage/Prefs.h"
#include "progression/LocalizationManager.h"
#include "progression/LocalizeIt.h"

namespace {

class LocalizationTest : public ::testing::Test {
  protected:
    engine::Engine engine;
    void SetUp() override {
        auto& table = engine::localization();
        // The two texts differ, so the returned string alone shows which table answered.
        table.set("Pause", "nb", "Pause (no)");
        table.set("Pause", "en", "Pause (en)");
    }
};

// The shipped tables decide: nb serves every Norwegian locale, anything without a table English.
TEST_F(LocalizationTest, TheSystemLocaleFindsItsLanguageInAnyRegionElseEnglish) {
    // Matching ignores letter case, takes either "_" or "-" before the region, and skips an
    // encoding or modifier: "NB-no" and "nb_NO.UTF-8@euro" both end at nb.
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {{"nb_NO.UTF-8", "nb"},     {"nn", "nb"}, {"no_NO", "nb"}, {"en_GB", "en"},
                 {"de_DE", "en"},           {"C", "en"},  {"", "en"},      {"NB-no", "nb"},
                 {"nb_NO.UTF-8@euro", "nb"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        engine::input().setSystemLanguage(c.locale);
        // The Norwegian text is marked "no" although its table is "nb", hence the mapping:
        // language "nb" expects "Pause (no)", anything else "Pause (en)".
        EXPECT_EQ(LocalizationManager::GetString("Pause"),
                  std::string("Pause (") + (std::string(c.language) == "nb" ? "no" : "en") + ")");
        EXPECT_EQ(engine::localization().language(), c.language);
    }
}

// The player's choice is kept in the store and beats the system; --lang beats both for one run.
TEST_F(LocalizationTest, AStoredChoiceBeatsTheSystemAndAForcedLanguageBeatsBoth) {
    auto& table = engine::localization();
    engine::input().setSystemLanguage("en_US");
    table.choose("nb");
    // The choice is stored as an integer with one byte per letter: "n" is 0x6E and "b" is 0x62,
    // which gives 0x6E62.
    EXPECT_EQ(engine::prefs().getInt(engine::kLanguagePrefKey), 0x6E62);
    EXPECT_EQ(LocalizationManager::GetString("Pause"), "Pause (no)");
    table.setLanguage("en");
    EXPECT_EQ(LocalizationManager::GetString("Pause"), "Pause (en)");
    table.setLanguage("");
    // A stored code no table serves (a table removed since) falls back to the system's.
    engine::prefs().setInt(engine::kLanguagePrefKey, engine::encodeLanguageCode("fr"));
    // The store is written directly here, without choose(), and the next language() call must
    // already follow it: fr has no table, so the en_US system locale decides.
    EXPECT_EQ(table.language(), "en");
    // A negative number is no encoded code at all and must be passed over like an unserved one.
    engine::prefs().setInt(engine::kLanguagePrefKey, -5);
    EXPECT_EQ(table.language(), "en");
    // Codes of two and of three letters must survive the round trip through the integer.
    for (const char* code : {"en", "nb", "sme"})
        EXPECT_EQ(engine::decodeLanguageCode(engine::encodeLanguageCode(code)), code);
    // Zero is the encoder's refusal: capitals are not accepted, nor is a word as long as the seven
    // letters of "english".
    EXPECT_EQ(engine::encodeLanguageCode("EN"), 0);
    EXPECT_EQ(engine::encodeLanguageCode("english"), 0);
}

TEST_F(LocalizationTest, AMissingKeyFallsBackToEnglishThenToItselfAndWarnsOnce) {
    engine::input().setSystemLanguage("en");
    // With no English text either, the key itself is shown. It is looked up twice so that the
    // count below proves the second miss stays silent.
    EXPECT_EQ(LocalizationManager::GetString("NoSuchKey"), "NoSuchKey");
    EXPECT_EQ(LocalizationManager::GetString("NoSuchKey"), "NoSuchKey");
    const std::string warning = "Localisation: no text for key \"NoSuchKey\" in en";
    EXPECT_EQ(engine::log().count(warning), 1u);
    EXPECT_EQ(engine::log().lines().back().level, engine::LogLevel::Warning);
    // The text exists in English only, so a Norwegian player gets "only", while the warning names
    // nb, the language that lacks it.
    engine::localization().set("OnlyEnglish", "en", "only");
    engine::input().setSystemLanguage("nb_NO");
    EXPECT_EQ(LocalizationManager::GetString("OnlyEnglish"), "only");
    EXPECT_TRUE(engine::log().contains("Localisation: no text for key \"OnlyEnglish\" in nb"));
}

TEST_F(LocalizationTest, LocalizeItFillsItsLabelOnceWhenItStarts) {
    engine::input().setSystemLanguage("nb_NO");
    auto* object = engine::createObject("Title");
    auto* label = object->addComponent<engine::TextLabel>();
    auto* localize = object->addComponent<LocalizeIt>();
    localize->key = "Pause";
    EXPECT_EQ(label->text, "") << "nothing before the start";
    engine.frame();
    EXPECT_EQ(label->text, "Pause (no)");
    // The component found the label on its own object; the test never assigned it.
    EXPECT_EQ(localize->text.get(), label);
    // The label keeps the text it got at the start, so a later change of language does not reach
    // components that have already started.
    engine::input().setSystemLanguage("en");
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
    // The process id keeps test processes running side by side out of each other's folder. The
    // file name matters too, since the table's language code is taken from it: nb.json loads as
    // nb.
    std::filesystem::path file = std::filesystem::temp_directory_path() /
                                 ("tamberlo_loc_" + std::to_string(::getpid())) / "nb.json";
    void SetUp() override { std::filesystem::create_directories(file.parent_path()); }
    void TearDown() override { std::filesystem::remove_all(file.parent_path()); }
    bool load(const std::string& json, std::string& error) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before load() reads it. Opening it also truncates what the previous case
        // wrote.
        std::ofstream(file) << json;
        return engine::localization().load(file.string(), error);
    }
};

TEST_F(LocalizationFileTest, BrokenTablesAreRefusedWithTheJsonPath) {
    std::string error;
    // A good table goes in first, so that the cases can show a refused load leaves both its texts
    // and its alsoFor list in place.
    ASSERT_TRUE(load(R"({"alsoFor":["nn"],"texts":{"Go":"Kjør"}})", error)) << error;
    const struct {
        const char* json;
        const char* where;
    } cases[] = {
        {"{ not json", ": /: not JSON"},
        {R"({"alsoFor":["nn"]})", "/texts"},
        {R"({"texts":[]})", "/texts"},
        {R"({"texts":{"Go":3}})", "/texts/Go"},
        {R"({"alsoFor":"nn","texts":{}})", "/alsoFor"},
        {R"({"alsoFor":["Nynorsk"],"texts":{}})", "/alsoFor/0"},
    };
    for (const auto& c : cases) {
        // Cleared so that a message left by the previous case cannot satisfy the searches below.
        error.clear();
        SCOPED_TRACE(c.json);
        EXPECT_FALSE(load(c.json, error));
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.where), std::string::npos) << error;
        engine::localization().setLanguage("nb");
        EXPECT_EQ(engine::localization().get("Go"), "Kjør") << "the old table stays";
    }
    // "nn" is served only through the alsoFor list of the first table, which must have outlived
    // all the refused loads.
    EXPECT_EQ(engine::localization().match("nn_NO"), "nb");
    // The file name has to be a language code, and "Norsk" is not one; the message must say so
    // rather than complain about the content.
    EXPECT_FALSE(engine::localization().load("/tmp/Norsk.json", error));
    EXPECT_NE(error.find("must be a language code"), std::string::npos) << error;
}

// Every table has every key the game looks up, each with a real text; a key of one table that
// another lacks fails too, so a new key is added to all of them. Texts with numbers keep their
// markers.
TEST(LocalisationData, EveryTableHasEveryKey) {
    engine::Engine engine;
    auto& table = engine::localization();
    std::string error;
    ASSERT_TRUE(table.loadFolder(engine::Localization::defaultFolder(), error)) << error;
    const std::vector<std::string> languages = table.languages();
    // With a single language the comparison below would only hold English against itself.
    ASSERT_GE(languages.size(), 2u);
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
        "DontCrash", "TryAgain", "YouCanDoIt", "TapToJump", "YouGotIt", "TapRight", "TapLeft",
        // settings page
        "LanguageName", "Language", "ReducedMotion"};
    const struct {
        const char* key;
        const char* markers;
    } numbered[] = {{"LevelAchievementJumpXTimes", "X"},
                    {"LevelAchievementJumpXTimesPlus", "X"},
                    {"LevelAchievementLastNinjaXStarsFirstNinjaYStars", "XY"}};
    // English is the reference. The lists are compared whole, so a missing key and an extra one
    // both fail.
    const std::vector<std::string> english = table.keys(engine::kFallbackLanguage);
    for (const std::string& language : languages) {
        table.setLanguage(language);
        EXPECT_EQ(table.keys(language), english) << language << " has other keys than en";
        for (const char* key : keys) {
            SCOPED_TRACE(testing::Message() << language << " " << key);
            // Asks this one table, because get() would fall back to English and hide the gap.
            ASSERT_TRUE(table.has(key, language));
            EXPECT_FALSE(table.get(key).empty());
        }
        // Each marker letter must occur exactly once in the whole text: "XY" asks for one X and
        // one Y. A translation therefore cannot use a capital X or Y of its own beside the marker.
        for (const auto& n : numbered) {
            const std::string text = table.get(n.key);
            for (const char* m = n.markers; *m; ++m)
                EXPECT_EQ(std::count(text.begin(), text.end(), *m), 1) << language << " " << n.key;
        }
    }
    // Each table names its own language, so equal names would mean that the Norwegian table
    // carries a copy of the English entry.
    table.setLanguage("en");
    const std::string englishName = table.get("LanguageName");
    table.setLanguage("nb");
    EXPECT_NE(table.get("LanguageName"), englishName);
}

}  // namespace
