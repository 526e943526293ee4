/*
 * Pins down how results are stored: the form of the keys, the number that encodes stars and
 * percentage in a record, the rule that only a higher score replaces one, and how missing or
 * unusual values are read. Saving calls write the store at once unless a PrefsSaveBatch is open,
 * in which case the outermost batch writes once when it ends. Most tests use an in-memory store
 * and look at its dirty flag or write count. The test of a whole attempt uses a real file and
 * reads it back through a second store.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/AudioController.h"
#include "platform/storage/Prefs.h"
#include "progression/PrefsManager.h"
#include "progression/Savings.h"
#include "progression/Scorekeeping.h"

namespace {

using engine::Prefs;

class SavingsTest : public ::testing::Test {
  protected:
    engine::Engine engine;  // resets every static
    void SetUp() override { engine::prefs().openInMemory(); }
};

// The arguments are world, level, number, but the achievement key holds number, world, level: (1,
// 3, 0) gives a14_0_1_3. Values already stored are found only through these exact texts, so a
// changed format would lose them.
TEST_F(SavingsTest, KeysPutTheAchievementNumberFirst) {
    EXPECT_EQ(Savings::recordKey(1, 3), "record14_1_3");
    EXPECT_EQ(Savings::achievementKey(1, 3, 0), "a14_0_1_3");
    EXPECT_EQ(Savings::achievementKey(2, 12, 2), "a14_2_2_12");
}

// The stars are the record's hundreds less one, and not below 0: 299 / 100 - 1 = 1, while 57 and
// 100 both give 0. A missing record reads as 0.
TEST_F(SavingsTest, StarsAndRecordFollowTheRecordEncoding) {
    struct Case {
        bool stored;
        int record;
        int stars;
    };
    const Case cases[] = {
        {false, 0, 0},  // never played
        {true, 0, 0},   // a game over at 0 %: unfinished, so no stars (not -1)
        {true, 1, 0},   {true, 99, 0},  {true, 100, 0}, {true, 199, 0},
        {true, 200, 1}, {true, 299, 1}, {true, 300, 2}, {true, 399, 2},
        {true, 400, 3}, {true, 500, 4},  // a fourth star in a level with more than three
    };
    for (const Case& c : cases) {
        engine::prefs().deleteAll();
        if (c.stored) engine::prefs().setInt(Savings::recordKey(2, 5), c.record);
        SCOPED_TRACE(testing::Message() << "stored " << c.stored << " record " << c.record);
        EXPECT_EQ(Savings::getStars(2, 5), c.stars);
        EXPECT_EQ(Savings::getRecord(2, 5), c.stored ? c.record : 0);
    }
}

// A missing record is lower than any score, so a first 0 is stored, whereas a stored 0 is not
// replaced by another 0. Because a win counts from 100 up, it beats any game over percentage by
// plain comparison.
TEST_F(SavingsTest, OnlyAStrictlyHigherScoreIsARecord) {
    struct Case {
        bool stored;
        int record;
        int score;
        bool isRecord;
        int after;
    };
    const Case cases[] = {
        {false, 0, 0, true, 0},  // a missing record: even 0 % is one
        {true, 0, 0, false, 0},  // equal scores never replace
        {true, 57, 57, false, 57},
        {true, 57, 56, false, 57},  // a record never goes down
        {true, 57, 58, true, 58},
        {true, 100, 400, true, 400},  // game over record replaced by a win
        {true, 300, 300, false, 300},
    };
    for (const Case& c : cases) {
        engine::prefs().deleteAll();
        if (c.stored) engine::prefs().setInt(Savings::recordKey(1, 4), c.record);
        // Clears the dirty flag, so the check at the end concerns saveRecord() alone.
        engine::prefs().save();
        SCOPED_TRACE(testing::Message() << "record " << c.record << " score " << c.score);
        // Has to be asked before saving: once the score is stored it equals the record and no
        // longer counts as one.
        EXPECT_EQ(Savings::isRecord(1, 4, c.score), c.isRecord);
        Savings::saveRecord(1, 4, c.score);
        EXPECT_EQ(engine::prefs().getInt(Savings::recordKey(1, 4)), c.after);
        EXPECT_FALSE(engine::prefs().dirty()) << "a write is saved at once";
    }
}

TEST_F(SavingsTest, StoredValuesOtherThanZeroAndOne) {
    auto& store = engine::prefs();
    // Achievements count only when exactly 1; settings are on for anything but 0.
    const struct {
        int value;
        bool achieved;
        bool settingOn;
    } cases[] = {
        {1, true, true}, {0, false, false}, {5, false, true}, {-1, false, true}, {2, false, true}};
    for (const auto& c : cases) {
        store.setInt(Savings::achievementKey(1, 1, 1), c.value);
        store.setInt(PrefsManager::BLOOD_PREF_KEY, c.value);
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Savings::getAchievement(1, 1, 1), c.achieved);
        EXPECT_EQ(PrefsManager::getBoolPrefValue(PrefsManager::BLOOD_PREF_KEY), c.settingOn);
        // The given default applies to a missing key only; with a stored value it must make no
        // difference.
        EXPECT_EQ(PrefsManager::getBoolPrefValue(PrefsManager::BLOOD_PREF_KEY, false), c.settingOn);
    }
}

// Number 1 is skipped on purpose: its key must stay absent and read as false in the middle of the
// array, which shows that the results come in order of their number. World 3, level 2 then checks
// that the two numbers are not mixed up with world 2, level 3.
TEST_F(SavingsTest, AchievementsComeInOrderAndAreWrittenAsOne) {
    EXPECT_EQ(Savings::getAchievements(2, 3), (std::array<bool, 3>{false, false, false}));
    Savings::saveAchievement(2, 3, 0);
    Savings::saveAchievement(2, 3, 2);
    EXPECT_EQ(engine::prefs().getInt("a14_0_2_3"), 1);
    EXPECT_EQ(engine::prefs().getInt("a14_2_2_3"), 1);
    EXPECT_FALSE(engine::prefs().hasKey("a14_1_2_3"));
    EXPECT_EQ(Savings::getAchievements(2, 3), (std::array<bool, 3>{true, false, true}));
    EXPECT_FALSE(engine::prefs().dirty());
    // Another level's keys are apart.
    EXPECT_EQ(Savings::getAchievements(3, 2), (std::array<bool, 3>{false, false, false}));
}

// The default is true unless the caller passes another. Both reads find no key and each logs it,
// hence the count of 2, while the store stays as it was. The setter, in contrast, stores 0 or 1
// and saves at once.
TEST_F(SavingsTest, MissingSettingsReadAsTheirDefaultAndSayWhichKey) {
    EXPECT_TRUE(PrefsManager::getBoolPrefValue("pref_music_enabled"));
    EXPECT_FALSE(PrefsManager::getBoolPrefValue("pref_music_enabled", false));
    EXPECT_EQ(engine::log().count("Missing Key: pref_music_enabled"), 2u);
    EXPECT_FALSE(engine::prefs().hasKey("pref_music_enabled")) << "reading writes nothing";

    PrefsManager::setBoolPrefValue("pref_music_enabled", false);
    EXPECT_EQ(engine::prefs().getInt("pref_music_enabled"), 0);
    PrefsManager::setBoolPrefValue("pref_music_enabled", true);
    EXPECT_EQ(engine::prefs().getInt("pref_music_enabled"), 1);
    EXPECT_FALSE(engine::prefs().dirty());
}

// A kill between two saves of one result would leave the store half updated (new achievements,
// old record); each result is one write of the file.
TEST_F(SavingsTest, TheResultOfAnAttemptIsStoredInOneSave) {
    char name[] = "/tmp/tamberlo-savings-XXXXXX";
    ASSERT_NE(mkdtemp(name), nullptr);
    const std::filesystem::path dir = name;
    const struct {
        const char* what;
        // Ends the attempt. For the game over the percentage has to be set first, as it is the
        // score that gets recorded. The victory gives 200, which is 100 for the win and 100 for
        // the one star picked below; the game over stays at 42 although the star was picked too.
        std::function<void()> end;
        int record;
        bool achievement;  // every rule asks for the level to be completed
    } cases[] = {
        {"victory", [] { Scorekeeping::setPercent(100.0f); }, 200, true},
        {"game over", [] { Scorekeeping::setPercent(42.0f), Scorekeeping::gameOver(); }, 42, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The victory's record of 200 must not remain, or the 42 of the next case would not be a
        // record and nothing would be stored.
        std::filesystem::remove(dir / "prefs.json");
        engine::prefs().open((dir / "prefs.json").string());
        engine::GameObject* audio = engine::createObject("Audio");
        audio->addComponent<engine::AudioController>();
        auto* keeper = engine::createObject("Scorekeeping")->addComponent<Scorekeeping>();
        keeper->worldNumber = 1;
        keeper->levelNumber = 3;  // its first rule (no double jumps) holds without a jump
        engine.frame();
        Scorekeeping::starpick(0);
        // Taken after the set-up and the star, so the difference counts only the writes made by
        // ending the attempt.
        const auto before = engine::prefs().writes();
        c.end();
        EXPECT_EQ(engine::prefs().writes() - before, 1u);
        EXPECT_EQ(Scorekeeping::newAchievement, c.achievement);

        // A second store reads the file afresh, so these checks see what reached the disk and not
        // what the first one holds in memory.
        Prefs again;
        again.open((dir / "prefs.json").string());
        EXPECT_EQ(again.getInt("a14_0_1_3"), c.achievement ? 1 : 0);
        EXPECT_EQ(again.getInt("record14_1_3"), c.record);
        // Removed at once, without waiting for a frame, so the next case starts with its own
        // keeper and audio object.
        engine.destroyImmediate(audio);
        engine.destroyImmediate(keeper->gameObject());
    }
    std::filesystem::remove_all(dir);
}

// Each of the two calls would write by itself; inside the batches they only leave the store dirty.
// The end of the inner batch must not write, since the outer one is still open, so the count goes
// from 0 to 1 only when the outer one ends.
TEST_F(SavingsTest, SavesHeldByABatchAreWrittenOnceAtItsEnd) {
    {
        engine::PrefsSaveBatch outer;
        Savings::saveAchievement(1, 1, 0);
        {
            engine::PrefsSaveBatch inner;
            Savings::saveRecord(1, 1, 57);
        }
        EXPECT_EQ(engine::prefs().writes(), 0u) << "only the outermost batch saves";
        EXPECT_TRUE(engine::prefs().dirty());
    }
    EXPECT_EQ(engine::prefs().writes(), 1u);
    EXPECT_FALSE(engine::prefs().dirty());
    { engine::PrefsSaveBatch nothing; }
    EXPECT_EQ(engine::prefs().writes(), 1u) << "a batch without a save writes nothing";
}

}  // namespace
