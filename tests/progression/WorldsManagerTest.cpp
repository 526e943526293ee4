/*
 * Checks the level catalogue: its fixed list of two worlds with eight levels each, the lookups by
 * world and level number, and the step from one level to the next. Levels are handed out as
 * pointers into one shared catalogue, so many checks compare addresses and not contents. Records,
 * stars and achievements are not part of that list: a level reads them from the prefs store when
 * asked, which is why the fixture opens an empty store in memory first.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Input.h"
#include "platform/storage/Localization.h"
#include "platform/storage/Prefs.h"
#include "progression/Savings.h"
#include "progression/WorldsManager.h"

namespace {

class WorldsManagerTest : public ::testing::Test {
  protected:
    engine::Engine engine;
    void SetUp() override { engine::prefs().openInMemory(); }
    // Returns the shared object itself. Tests bind it with auto&, as a plain auto would ask for a
    // copy, and the address checks would then be about the copy.
    WorldsManager& catalogue() { return WorldsManager::Instance(); }
};

TEST_F(WorldsManagerTest, NextLevelRunsFromLA1ThroughLB8ToNone) {
    auto& wm = catalogue();
    std::vector<std::string> chain;
    for (Level* l = wm.GetLevelInWorld(1, 1); l; l = wm.GetNextLevel(*l)) {
        chain.push_back(l->levelScene);
        // Stops a chain that runs in a circle, which would otherwise loop forever. The right chain
        // has 16 levels, so 20 leaves it room.
        ASSERT_LE(chain.size(), 20u) << "the chain does not end";
    }
    EXPECT_EQ(chain,
              (std::vector<std::string>{"LA1", "LA2", "LA3", "LA4", "LA5", "LA6", "LA7", "LA8",
                                        "LB1", "LB2", "LB3", "LB4", "LB5", "LB6", "LB7", "LB8"}));
    // The tutorial stands apart: nothing follows it.
    Level* tutorial = wm.GetTutorialLevel();
    EXPECT_EQ(tutorial->levelScene, "LA0");
    EXPECT_TRUE(tutorial->tutorial);
    EXPECT_FALSE(tutorial->endless);
    EXPECT_EQ(tutorial->levelNumber, -1);
    EXPECT_EQ(tutorial->worldNumber, -1);
    EXPECT_EQ(tutorial->levelAchievements, nullptr);
    EXPECT_EQ(wm.GetNextLevel(*tutorial), nullptr);
    // The cast gives the null a type, so that the overload taking a pointer is the one called.
    EXPECT_EQ(wm.GetNextLevel(static_cast<const Level*>(nullptr)), nullptr);
    // The lookup by numbers must lead to the same object as the catalogue's own, not to an equal
    // one.
    EXPECT_EQ(wm.GetNextLevel(1, 3), wm.GetLevelInWorld(1, 4));
}

TEST_F(WorldsManagerTest, LookupsOutsideTheCatalogueFindNothing) {
    auto& wm = catalogue();
    const struct {
        int world, level;
        // Both numbers count from 1, so 0 finds nothing. Being last needs a level that exists: 1/9
        // is past the end and 0/8 has the right level number but no world, and neither is last.
        // The tutorial's -1/-1 does not lead to the tutorial either.
        bool found, last;
    } cases[] = {{1, 1, true, false},  {1, 8, true, true},    {2, 8, true, true},
                 {1, 9, false, false}, {1, 0, false, false},  {3, 1, false, false},
                 {0, 8, false, false}, {-1, -1, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world << "/" << c.level);
        Level* l = wm.GetLevelInWorld(c.world, c.level);
        EXPECT_EQ(l != nullptr, c.found);
        if (l) {
            EXPECT_EQ(l->worldNumber, c.world);
            EXPECT_EQ(l->levelNumber, c.level);
        }
        EXPECT_EQ(wm.IsLastLevelInWorld(c.world, c.level), c.last);
    }
    // A missing world gives null, an empty list or 0, depending on what was asked for, so callers
    // need no check before counting its levels.
    EXPECT_EQ(wm.GetWorld(3), nullptr);
    EXPECT_TRUE(wm.GetLevelsInWorld(5).empty());
    EXPECT_EQ(wm.GetNumberOfLevelsInWorld(5), 0);
    EXPECT_EQ(wm.GetNumberOfLevelsInWorld(2), 8);
    EXPECT_EQ(wm.GetTotalNumberOfLevels(), 16);
    EXPECT_EQ(wm.GetEndlessLevelForWorld(1), nullptr);
    EXPECT_EQ(&wm.GetWorlds(), &wm.worlds) << "the list itself";
}

TEST_F(WorldsManagerTest, WorldsAndTheirLevels) {
    auto& wm = catalogue();
    ASSERT_EQ(wm.worlds.size(), 2u);
    const struct {
        const char* prefix;
        const char* sprite;
        const char* name;
    } expected[] = {{"LA", "homeland", "Homeland"}, {"LB", "forest", "Forest"}};
    // World names come from the localization table and not from the catalogue, so the test has to
    // supply them.
    engine::localization().set("World1", "English", "Homeland");
    engine::localization().set("World2", "English", "Forest");
    for (int w = 1; w <= 2; ++w) {
        World* world = wm.GetWorld(w);
        // World numbers are one ahead of the list's index: world 2 is worlds[1]. The same holds
        // for levels below.
        ASSERT_EQ(world, &wm.worlds[static_cast<std::size_t>(w - 1)]);
        EXPECT_EQ(world->levelScenePrefix, expected[w - 1].prefix);
        EXPECT_EQ(world->backgroundSpriteName, expected[w - 1].sprite);
        EXPECT_EQ(world->GetWorldName(), expected[w - 1].name);
        EXPECT_EQ(world->IsFirst(), w == 1);
        EXPECT_EQ(world->IsLast(), w == 2);
        EXPECT_EQ(world->endlessLevel, nullptr);
        const auto levels = wm.GetLevelsInWorld(w);
        ASSERT_EQ(levels.size(), 8u);
        for (int n = 1; n <= 8; ++n) {
            const Level* l = levels[static_cast<std::size_t>(n - 1)];
            EXPECT_EQ(l, wm.GetLevelInWorld(w, n));
            // The scene name is the world's prefix and the level number, so level 3 of world 2 is
            // LB3.
            EXPECT_EQ(l->levelScene, expected[w - 1].prefix + std::to_string(n));
            EXPECT_FALSE(l->endless || l->tutorial);
            EXPECT_NE(l->levelAchievements, nullptr);
        }
    }
}

TEST_F(WorldsManagerTest, EachLevelCarriesItsOwnRuleSet) {
    auto& wm = catalogue();
    // World 1 numbers its rule sets from 0, world 2 from 1.
    const std::type_info* expected[2][8] = {
        {&typeid(W1L0LevelAchievements), &typeid(W1L1LevelAchievements),
         &typeid(W1L2LevelAchievements), &typeid(W1L3LevelAchievements),
         &typeid(W1L4LevelAchievements), &typeid(W1L5LevelAchievements),
         &typeid(W1L6LevelAchievements), &typeid(W1L7LevelAchievements)},
        {&typeid(W2L1LevelAchievements), &typeid(W2L2LevelAchievements),
         &typeid(W2L3LevelAchievements), &typeid(W2L4LevelAchievements),
         &typeid(W2L5LevelAchievements), &typeid(W2L6LevelAchievements),
         &typeid(W2L7LevelAchievements), &typeid(W2L8LevelAchievements)}};
    for (int w = 1; w <= 2; ++w)
        for (int n = 1; n <= 8; ++n) {
            const LevelAchievements& rules = *wm.GetLevelInWorld(w, n)->levelAchievements;
            // typeid on a reference to the base gives the type of the actual rule set. Level 1 of
            // world 1 has W1L0, while level 1 of world 2 has W2L1.
            EXPECT_EQ(typeid(rules), *expected[w - 1][n - 1]) << w << "/" << n;
        }
    EXPECT_NE(wm.GetLevelInWorld(1, 1)->levelAchievements,
              wm.GetLevelInWorld(1, 2)->levelAchievements);
}

TEST_F(WorldsManagerTest, ProgressIsReadFromTheStoreOnEveryAccess) {
    // Fetched before the store is filled. The same pointer must show the new values afterwards, so
    // a level may not keep its own copy of them.
    Level* level = catalogue().GetLevelInWorld(2, 4);
    EXPECT_EQ(level->record(), 0);
    EXPECT_EQ(level->stars(), 0);
    engine::prefs().setInt("record14_2_4", 300);
    engine::prefs().setInt("a14_1_2_4", 1);
    EXPECT_EQ(level->record(), 300);
    // No stars are stored here; they follow from the record. 300 is 100 for the victory and 100
    // for each of two stars.
    EXPECT_EQ(level->stars(), 2);
    // The first number after a14 in the key is the rule's index, counted from 0, so a14_1_2_4 is
    // the second rule of level 4 in world 2.
    EXPECT_EQ(level->savedAchievements(), (std::array<bool, 3>{false, true, false}));

    level->DebugOutput();
    const auto& lines = engine::log().texts();
    // Keeps end() - 8 below inside the list. Comparing just the last eight lines leaves out
    // whatever was logged earlier.
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(
        std::vector<std::string>(lines.end() - 8, lines.end()),
        (std::vector<std::string>{"Level:", "   - Number: 4", "   - World: 2", "   - Stars: 2",
                                  "   - Locked: false", "   - Record: 300",
                                  "   - Achievements: false,true,false", "   - Endless: False"}));
}

TEST_F(WorldsManagerTest, OneCatalogueForTheProcessEvenWhenTwoThreadsAskFirst) {
    // Each thread writes its own slot, and both are joined before the slots are read, so the test
    // itself has no data race.
    WorldsManager* seen[2] = {nullptr, nullptr};
    std::thread a([&] { seen[0] = &WorldsManager::Instance(); });
    std::thread b([&] { seen[1] = &WorldsManager::Instance(); });
    a.join();
    b.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], &WorldsManager::Instance());
    // Written through one call and read through another, which works only if both return the same
    // object.
    WorldsManager::Instance().selectedLevel = WorldsManager::Instance().GetLevelInWorld(1, 2);
    EXPECT_EQ(WorldsManager::Instance().selectedLevel->levelScene, "LA2");
}

}  // namespace
