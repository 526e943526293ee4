/*
 * Drives the sound facade and reads back what it asked of the audio backend. A recorder keeps each
 * request with its name, volume and fade, so the tests compare lists of calls instead of
 * listening. The switches come in two kinds, a static flag and stored settings, and effects, gong,
 * splat and music depend on different ones. Music also depends on what the channel is playing, so
 * within a test the order of calls matters. The last tests use the real level scene and item
 * table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/Game.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/media/Audio.h"
#include "platform/media/AudioController.h"
#include "platform/storage/Prefs.h"
#include "presentation/PlaySoundOnStart.h"
#include "presentation/SoundManager.h"
#include "progression/WorldsManager.h"

namespace {

using ST = SoundManager::SoundType;

// Each test gets its own engine, in-memory settings and the game's real item table. The audio
// controller sits on its own object, so that one test can remove it while the sound manager stays.
class SoundManagerTest : public ::testing::Test {
  protected:
    engine::Engine engine;
    engine::AudioController* controller = nullptr;

    void SetUp() override {
        engine::prefs().openInMemory();
        std::string error;
        ASSERT_TRUE(engine::audio().loadItems(TAMBERLO_SOURCE_DATA "/audio.json", error)) << error;
        ASSERT_NE(engine::audio().recorder(), nullptr);
        auto* audioObject = engine::createObject("Audio");
        controller = audioObject->addComponent<engine::AudioController>();
        engine::createObject("Sound")->addComponent<SoundManager>();
        engine.frame();  // SoundManager starts and sets the cross-fade
    }

    std::vector<engine::RecordingAudioBackend::Call>& calls() {
        return engine::audio().recorder()->calls;
    }
    // "op name" of each request since the last call of this.
    std::vector<std::string> take() {
        // Reading also empties the list, so each check sees only what happened since the one
        // before. A request without a name, such as stopAll, is given as the bare operation.
        std::vector<std::string> out;
        for (const auto& c : calls()) out.push_back(c.op + (c.name.empty() ? "" : " " + c.name));
        calls().clear();
        return out;
    }
    using Ops = std::vector<std::string>;
};

// Victory and GameOver have no effect of their own, and numbers outside 0 to 24 must be handled
// too. All of these give an empty name and play nothing.
TEST_F(SoundManagerTest, EverySoundTypeNamesItsItem) {
    const struct {
        ST type;
        const char* item;
    } cases[] = {
        {ST::ButtonPress, "klikk"},
        {ST::Star1, "star1"},
        {ST::Star2, "star2"},
        {ST::Star3, "star3"},
        {ST::Swordlanding, "sverdlanding"},
        {ST::StarCollected, "poenglyd"},
        {ST::GhostCollected, "ghost"},
        {ST::NinjaSteps1, "steps"},
        {ST::NinjaCollided1, "DDPUNCH"},
        {ST::NinjaLanded1, "lander"},
        {ST::Victory, ""},
        {ST::GameOver, ""},
        {ST::Sprettbrett, "sproing"},
        {ST::Sprettsopp1, "sprettsopp1"},
        {ST::Sprettsopp2, "sprettsopp2"},
        {ST::SwordHit, "au2"},
        {ST::TNTExplosion, "eksplosjon2"},
        {ST::Jump, "jump"},
        {ST::SwordSwosh, "swordswosh"},
        {ST::DoubleJump, "doublejump"},
        {ST::MainMenu, "mainmenu"},
        {ST::LevelSelect, "levelselect"},
        {ST::WorldSelect, "worldselect"},
        {ST::Open, "open"},
        {ST::Close, "close"},
        {static_cast<ST>(25), ""},
        {static_cast<ST>(-1), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(SoundManager::SoundFileForSoundType(c.type), c.item);
        const engine::AudioItem* played = SoundManager::PlaySound(c.type);
        // An empty name means the call must return null and leave no request; any other name must
        // exist in the table and be asked for exactly once.
        if (*c.item) {
            ASSERT_NE(played, nullptr) << "data/audio.json lacks " << c.item;
            EXPECT_EQ(played->name, c.item);
            EXPECT_EQ(take(), Ops{std::string("play ") + c.item});
        } else {
            EXPECT_EQ(played, nullptr);
            EXPECT_TRUE(take().empty());
        }
    }
}

// Ordinary effects obey the static switch, gong and splat the stored setting. SetSoundEnabled
// changes both together, so the difference shows only when the setting is written directly.
TEST_F(SoundManagerTest, EffectsFollowTheSwitchButGongAndSplatTheStoredSetting) {
    SoundManager::PlaySound(ST::GhostCollected, 0.1f);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].op, "play");
    EXPECT_EQ(calls()[0].name, "ghost");
    EXPECT_FLOAT_EQ(calls()[0].volume, 0.1f);
    calls().clear();

    SoundManager::SetSoundEnabled(false);
    EXPECT_FALSE(SoundManager::SOUNDS_ARE_ON);
    EXPECT_EQ(engine::prefs().getInt("pref_sound_enabled"), 0);
    EXPECT_EQ(SoundManager::PlaySound(ST::Jump), nullptr);
    EXPECT_EQ(SoundManager::PlaySound(ST::Jump, 0.5f), nullptr);
    EXPECT_EQ(SoundManager::PlayGong(), nullptr);
    EXPECT_EQ(SoundManager::PlaySplat(), nullptr);
    EXPECT_TRUE(take().empty());

    // The switch off but the stored setting on: gong and splat still sound.
    engine::prefs().setInt("pref_sound_enabled", 1);
    EXPECT_EQ(SoundManager::PlaySound(ST::Jump), nullptr);
    EXPECT_NE(SoundManager::PlayGong(), nullptr);
    EXPECT_NE(SoundManager::PlaySplat(), nullptr);
    EXPECT_EQ(take(), (Ops{"play gong", "play splat"}));

    SoundManager::SetSoundEnabled(true);
    EXPECT_EQ(engine::prefs().getInt("pref_sound_enabled"), 1);
    EXPECT_NE(SoundManager::PlaySound(ST::Jump), nullptr);
    EXPECT_EQ(take(), Ops{"play jump"});
}

// Asking for a piece that is already playing returns null and sends no request, so a restarted
// level does not start its music again. Another piece replaces it with a cross-fade.
TEST_F(SoundManagerTest, MusicPlaysOnceAndCrossFades) {
    using Call = engine::RecordingAudioBackend::Call;
    EXPECT_FLOAT_EQ(controller->musicCrossFadeTime, SoundManager::MUSIC_CROSS_FADE);
    const engine::AudioItem* level = SoundManager::PlayLevelMusic(1, 3);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->name, "World1LevelMusic3");
    // Level music: volume 0.7 after 0.5 s from its start, cross-faded over 0.5 s.
    EXPECT_EQ(calls(),
              (std::vector<Call>{{"playMusic", "World1LevelMusic3", 0.7f, 0.5f, 0.0f, 0.5f}}));
    calls().clear();

    // Restarting the level while its music plays leaves it playing.
    const Level& third = *WorldsManager::Instance().GetLevelInWorld(1, 3);
    EXPECT_EQ(SoundManager::PlayLevelMusic(third.worldNumber, third.levelNumber), nullptr);
    // Two seconds pass here, so the refusal below cannot come from the start delay alone.
    engine.runFrames(120);
    EXPECT_EQ(SoundManager::PlayLevelMusic(1, 3), nullptr) << "looping music still plays";
    EXPECT_TRUE(take().empty());

    ASSERT_NE(SoundManager::PlayTutorialMusic(), nullptr);
    EXPECT_EQ(calls(), (std::vector<Call>{{"playMusic", "TutorialMusic", 1.0f, 1.4f, 0.0f, 0.5f}}));
    calls().clear();
    EXPECT_EQ(SoundManager::PlayTutorialMusic(), nullptr);
    // One second is longer than the 0.5 second cross-fade. The level piece no longer counts as
    // playing, so asking for it again starts it.
    engine.runFrames(60);  // the level music has faded out by now
    EXPECT_NE(SoundManager::PlayLevelMusic(1, 3), nullptr);

    EXPECT_NE(SoundManager::PlayWorldMusic(WorldsManager::Instance().GetWorld(2)->worldNumber),
              nullptr);
    EXPECT_NE(SoundManager::PlayMenuMusic(true), nullptr);
    EXPECT_NE(SoundManager::PlayMenuMusic(false), nullptr);
    EXPECT_EQ(take(), (Ops{"playMusic World1LevelMusic3", "playMusic World2Music",
                           "playMusic MenuMusic", "playMusic MenuMusicNoIntro"}));

    // Victory is two requests in a fixed order: the gong as an effect, then the world's piece on
    // the music channel.
    EXPECT_NE(SoundManager::PlayVictoryMusic(2), nullptr);
    EXPECT_EQ(take(), (Ops{"play gong", "playMusic World2Victory"}));
}

// The die piece is played as an effect, not on the music channel. The level's piece therefore
// keeps its place there and is only turned down, which lets the next attempt bring it back up
// without a restart.
TEST_F(SoundManagerTest, DieMusicCutsInOverTheLevelsMusicTurnedDown) {
    SoundManager::PlayLevelMusic(1, 5);
    calls().clear();
    ASSERT_NE(SoundManager::PlayDieMusic(1), nullptr);
    EXPECT_EQ(take(), (Ops{"setMusicGain music", "play World1Die"}));
    EXPECT_FLOAT_EQ(engine::audio().musicGain(), SoundManager::kDuckedMusic);
    EXPECT_EQ(engine::audio().currentMusic(), "World1LevelMusic5") << "it plays on";
    // Already playing: nothing again.
    EXPECT_EQ(SoundManager::PlayDieMusic(1), nullptr);
    EXPECT_TRUE(take().empty());
    // The next attempt's music is the same piece: it comes back up without restarting.
    SoundManager::PlayLevelMusic(1, 5);
    EXPECT_EQ(take(), Ops{"setMusicGain music"});
    EXPECT_FLOAT_EQ(engine::audio().musicGain(), 1.0f);
    // Nothing on the channel: nothing to turn down.
    engine::audio().stopMusic();
    calls().clear();
    EXPECT_NE(SoundManager::PlayDieMusic(2), nullptr);
    EXPECT_EQ(take(), Ops{"play World2Die"});
}

// Switching music off stops the current piece with a fade of 0 and stores the setting. Switching
// it on again only stores it; the caller has to ask for music anew.
TEST_F(SoundManagerTest, MusicSwitchStopsAtOnceAndStartsNothing) {
    SoundManager::PlayMenuMusic(false);
    calls().clear();
    SoundManager::SetMusicEnabled(false);
    EXPECT_EQ(engine::prefs().getInt("pref_music_enabled"), 0);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].op, "stop");
    EXPECT_EQ(calls()[0].name, "MenuMusicNoIntro");
    EXPECT_FLOAT_EQ(calls()[0].fade, 0.0f);
    calls().clear();

    // Every music operation is gated on the stored setting.
    EXPECT_EQ(SoundManager::PlayMenuMusic(false), nullptr);
    EXPECT_EQ(SoundManager::PlayTutorialMusic(), nullptr);
    EXPECT_EQ(SoundManager::PlayLevelMusic(1, 1), nullptr);
    EXPECT_EQ(SoundManager::PlayWorldMusic(1), nullptr);
    EXPECT_EQ(SoundManager::PlayVictoryMusic(1), nullptr);
    EXPECT_EQ(SoundManager::PlayDieMusic(1), nullptr);
    // With music off even a volume change is dropped: no request reaches the backend.
    SoundManager::SetMusicVolume(0.3f);
    EXPECT_TRUE(take().empty()) << "not even the gong of the victory";

    SoundManager::SetMusicEnabled(true);
    EXPECT_EQ(engine::prefs().getInt("pref_music_enabled"), 1);
    EXPECT_TRUE(take().empty()) << "enabling starts nothing";
    // Volumes above 1 are cut: 1.5 arrives as 1.0, sent to the whole Music category rather than to
    // one piece.
    SoundManager::SetMusicVolume(1.5f);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].op, "setCategoryVolume");
    EXPECT_EQ(calls()[0].name, "Music");
    EXPECT_FLOAT_EQ(calls()[0].volume, 1.0f);
}

// Stops that have nothing to act on, such as a type without an item, a null item or an empty music
// channel, must send no request. StopAll is passed on even then.
TEST_F(SoundManagerTest, StopsReachThePackage) {
    SoundManager::PlaySound(ST::NinjaSteps1);
    calls().clear();
    SoundManager::StopSound(ST::NinjaSteps1, 1.0f);
    ASSERT_EQ(calls().size(), 1u);
    EXPECT_EQ(calls()[0].op, "stop");
    EXPECT_EQ(calls()[0].name, "steps");
    EXPECT_FLOAT_EQ(calls()[0].fade, 1.0f);
    calls().clear();

    SoundManager::StopSound(ST::Victory, 1.0f);  // no item: nothing to stop
    SoundManager::Stop(nullptr);
    EXPECT_TRUE(take().empty());
    // The item returned by a play call can be handed straight to Stop, which stops it by its name.
    SoundManager::Stop(SoundManager::PlaySound(ST::Open));
    SoundManager::PlayWorldMusic(1);
    SoundManager::StopMusic();
    SoundManager::StopMusic();  // the channel is empty now
    SoundManager::StopAll();
    EXPECT_EQ(take(), (Ops{"play open", "stop open", "playMusic World1Music", "stop World1Music",
                           "stopAll"}));
}

// Plain effects work without a controller. Gong, splat, music, and the stop and volume calls need
// one; without it they return null or do nothing.
TEST_F(SoundManagerTest, WithoutAControllerOnlyEffectsPlay) {
    engine::destroy(controller->gameObject());
    // The frame lets the requested destruction take effect before the facade is used.
    engine.frame();
    calls().clear();
    EXPECT_NE(SoundManager::PlaySound(ST::Jump), nullptr);
    EXPECT_EQ(SoundManager::PlayGong(), nullptr);
    EXPECT_EQ(SoundManager::PlaySplat(), nullptr);
    EXPECT_EQ(SoundManager::PlayMenuMusic(true), nullptr);
    EXPECT_EQ(SoundManager::PlayLevelMusic(1, 1), nullptr);
    EXPECT_EQ(SoundManager::PlayDieMusic(1), nullptr);
    SoundManager::StopSound(ST::Jump, 0.0f);
    SoundManager::StopMusic();
    SoundManager::StopAll();
    SoundManager::SetMusicVolume(0.5f);
    EXPECT_EQ(take(), Ops{"play jump"});

    // A new controller is found again.
    engine::createObject("Audio2")->addComponent<engine::AudioController>();
    // No frame runs between adding the controller and this call, so it is found at the time of
    // use.
    EXPECT_NE(SoundManager::PlayGong(), nullptr);
    EXPECT_EQ(take(), Ops{"play gong"});
}

// The object given no item stays silent, and the other must not repeat its sound in the later
// frames.
TEST_F(SoundManagerTest, PlaySoundOnStartPlaysItsItemOnce) {
    engine::createObject("Quiet")->addComponent<PlaySoundOnStart>();
    engine::createObject("Loud")->addComponent<PlaySoundOnStart>()->audioID = "splat";
    engine.runFrames(3);
    EXPECT_EQ(take(), Ops{"play splat"});
}

// Every name the game can ask the package for is in the item table.
// The level holds the audio object and the first one made is kept across loads: retries and
// reloads must neither add one each time nor lose the kept one.
TEST(SoundManagerObject, OneExistsHoweverOftenALevelLoads) {
    engine::Engine e;
    // The scene can only build its objects from component types that are registered, so this comes
    // before the load.
    registerGameComponents();
    engine::prefs().openInMemory();
    std::string error;
    ASSERT_TRUE(e.loadSceneNow("LA1", engine::LoadSceneMode::Single, &error)) << error;
    e.frame();
    ASSERT_EQ(engine::findObjectsOfType<SoundManager>().size(), 1u);
    // The pointer is kept to compare identity: a count of one alone would also pass if each load
    // replaced the old manager with a new one.
    const SoundManager* kept = engine::findObjectOfType<SoundManager>();
    for (int load = 2; load <= 4; ++load) {
        SCOPED_TRACE(load);
        // Both ways of loading are tried: the second load happens at once, the third and fourth
        // are only requested and take effect during the frames below.
        if (load == 2) {
            ASSERT_TRUE(e.loadSceneNow("LA1", engine::LoadSceneMode::Single, &error)) << error;
        } else {
            e.loadScene("LA1");  // the way a retry asks, applied at the end of the frame
        }
        e.runFrames(2);
        EXPECT_EQ(engine::findObjectsOfType<SoundManager>().size(), 1u);
        EXPECT_EQ(engine::findObjectsOfType<engine::AudioController>().size(), 1u);
        EXPECT_EQ(engine::findObjectOfType<SoundManager>(), kept);
    }
}

// A name missing from the table would otherwise show only when the game asks for it. Fixed names
// are joined by the generated ones: eight levels and three further pieces for each of two worlds,
// then the effect types that have an item.
TEST(AudioData, HasEveryItemAndMusicName) {
    engine::Engine engine;
    std::string error;
    ASSERT_TRUE(engine::audio().loadItems(TAMBERLO_SOURCE_DATA "/audio.json", error)) << error;
    std::vector<std::string> names = {
        "MenuMusic", "MenuMusicNoIntro", "TutorialMusic", "gong",  "splat",   "introstart",
        "flute1",    "flute2",           "ompa1",         "ompa2", "slowbeat"};
    for (int w = 1; w <= 2; ++w) {
        for (int l = 1; l <= 8; ++l) names.push_back(SoundManager::MusicFileForLevel(w, l));
        names.push_back(SoundManager::MusicFileForWorld(w));
        names.push_back("World" + std::to_string(w) + "Victory");
        names.push_back("World" + std::to_string(w) + "Die");
    }
    for (int t = 0; t <= 24; ++t) {
        const std::string n = SoundManager::SoundFileForSoundType(static_cast<ST>(t));
        // The two types without an item give an empty name, which is not expected in the table.
        if (!n.empty()) names.push_back(n);
    }
    for (const std::string& n : names) {
        const engine::AudioItem* item = engine::audio().item(n);
        ASSERT_NE(item, nullptr) << n;
        // Music is told by its name: it contains Music or begins with World, which also covers the
        // victory and die pieces. The test is case-sensitive, so the effect worldselect is not
        // taken for music.
        const bool music = n.find("Music") != std::string::npos || n.rfind("World", 0) == 0;
        if (music) {
            EXPECT_EQ(item->category, "Music") << n;
        }
        EXPECT_GT(item->length, 0.0f) << n;
    }
}

}  // namespace
