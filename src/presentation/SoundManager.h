#pragma once
// Every sound and piece of music of the game, named by SoundType or built from world and level
// numbers, and gated by the player's settings. The playing itself is the audio package's.
//
// Operations that start something return the item played, or nullptr when nothing was started.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/media/Audio.h"
#include "platform/media/AudioController.h"

class SoundManager : public engine::Component {
  public:
    enum class SoundType : std::int32_t {
        ButtonPress = 0,
        Star1 = 1,
        Star2 = 2,
        Star3 = 3,
        Swordlanding = 4,
        StarCollected = 5,
        GhostCollected = 6,
        NinjaSteps1 = 7,
        NinjaCollided1 = 8,
        NinjaLanded1 = 9,
        Victory = 10,   // plays nothing
        GameOver = 11,  // plays nothing
        Sprettbrett = 12,
        Sprettsopp1 = 13,
        Sprettsopp2 = 14,
        SwordHit = 15,
        TNTExplosion = 16,
        Jump = 17,
        SwordSwosh = 18,
        DoubleJump = 19,
        MainMenu = 20,
        LevelSelect = 21,
        WorldSelect = 22,
        Open = 23,
        Close = 24,
    };

    // The stored settings that gate sound and music (1 = on, 0 = off); PrefsManager writes their
    // defaults at start-up.
    static constexpr const char* SOUND_PREF_KEY = "pref_sound_enabled";
    static constexpr const char* MUSIC_PREF_KEY = "pref_music_enabled";

    // Sound effects on; set at start-up from the stored setting and by SetSoundEnabled.
    static bool SOUNDS_ARE_ON;
    // The scene's audio controller, looked up again whenever the cached one has gone.
    static engine::Ref<engine::AudioController> _ac;

    // The cross-fade between two pieces of music, in and out alike.
    static constexpr float MUSIC_CROSS_FADE = 0.5f;

    // One exists at a time: a second one destroys its object as it wakes.
    void awake() override;
    void start() override;

    // Effects: gated by SOUNDS_ARE_ON, played whether or not a controller exists.
    static const engine::AudioItem* PlaySound(SoundType type);
    static const engine::AudioItem* PlaySound(SoundType type, float volume);
    static void StopSound(SoundType type, float fadeOutLength);
    static void Stop(const engine::AudioItem* ao);
    static void StopAll();
    static void StopMusic();
    // How loud the music plays on under the game menu after a death.
    static constexpr float kDuckedMusic = 0.3f;
    // Gated by the stored sound setting rather than SOUNDS_ARE_ON.
    static const engine::AudioItem* PlayGong();
    static const engine::AudioItem* PlaySplat();

    // Music: each gated by the stored music setting, then by a controller in the scene.
    static const engine::AudioItem* PlayMenuMusic(bool withIntro);
    static const engine::AudioItem* PlayTutorialMusic();
    static const engine::AudioItem* PlayLevelMusic(int world, int level);
    static const engine::AudioItem* PlayWorldMusic(int worldNumber);
    static const engine::AudioItem* PlayVictoryMusic(int world);
    static const engine::AudioItem* PlayDieMusic(int world);

    static void SetMusicVolume(float vol);
    static void SetMusicEnabled(bool enabled);
    static void SetSoundEnabled(bool enabled);

    // "" for a type without a sound.
    static std::string SoundFileForSoundType(SoundType type);
    static std::string MusicFileForLevel(int worldNumber, int levelNumber);
    static std::string MusicFileForWorld(int worldNumber);

    static void resetStatics();

  private:
    static engine::AudioController* controller();
    static bool musicAllowed();
    static bool settingOn(const char* key);
    static void setSetting(const char* key, bool on);
    static const engine::AudioItem* playMusicUnlessPlaying(const std::string& name,
                                                           float volume = 1.0f, float delay = 0.0f,
                                                           float startTime = 0.0f);
};
