/*
 * Turns game-level requests for effects and music into item names and hands them to the audio
 * package. A request passes its gate first, then the name is looked up or built, then the package
 * is called. PlaySound is gated by the static flag, while the gong, the splat and all music read
 * the stored settings, so SetSoundEnabled has to change both. The cached controller is shared by
 * the stop and music operations, which do nothing without one. The component itself only keeps one
 * audio object alive across scene loads.
 */
#include "presentation/SoundManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Reset.h"
#include "platform/storage/Prefs.h"

bool SoundManager::SOUNDS_ARE_ON = true;
engine::Ref<engine::AudioController> SoundManager::_ac;

namespace {
engine::ResetHook soundManagerReset([] { SoundManager::resetStatics(); });

// An empty name ends here, before the package is asked, so a type without a sound stays silent and
// logs nothing. Settings are not looked at, so callers must have passed their own gate.
const engine::AudioItem* playOnce(const std::string& name, float volume = 1.0f) {
    if (name.empty()) return nullptr;
    engine::audio().play(name, volume);
    return engine::audio().item(name);  // nullptr for an unknown name, which the package logs
}
}  // namespace

// Puts the flag back to on, whatever the stored setting says, and drops the cached controller so
// that the next call to controller() searches again.
void SoundManager::resetStatics() {
    SOUNDS_ARE_ON = true;
    _ac.reset();
}

void SoundManager::awake() {
    // The first audio object is kept across loads, and every level holds one so that it can also
    // be opened on its own: a level loaded while one is kept removes its own, controller and all.
    for (const SoundManager* other : engine::findObjectsOfType<SoundManager>(true))
        if (other != this) {
            // Destroys the whole object rather than this component alone, since the level's own
            // controller has to go with it. Returning at once means this is asked for only once,
            // however many others are found.
            engine::destroy(gameObject());
            return;
        }
}

void SoundManager::start() {
    // Kept on its own: a level's audio sits in its frame, and keeping the frame's root would
    // keep that level's camera, scorekeeper and runners' frame alive in every later scene.
    if (transform().parent()) transform().setParent(nullptr);
    // Comes after the detaching above, so that only this object is kept and not the level it was
    // placed in.
    engine::Engine::get().dontDestroyOnLoad(gameObject());
    if (engine::AudioController* ac = controller()) ac->musicCrossFadeTime = MUSIC_CROSS_FADE;
}

// Searches only while the cached reference is empty, and only when an engine exists. With no
// controller in the scene the result is nullptr and the search is repeated on the next call.
engine::AudioController* SoundManager::controller() {
    if (!_ac && engine::Engine::exists()) _ac = engine::findObjectOfType<engine::AudioController>();
    return _ac.get();
}

// The setting is tested first, so no search is made while music is off. A true result also means
// controller() is not null, which playMusicUnlessPlaying relies on.
bool SoundManager::musicAllowed() {
    return settingOn(MUSIC_PREF_KEY) && controller();
}

// Read as PrefsManager reads its settings: a missing one is on, and its absence is logged.
bool SoundManager::settingOn(const char* key) {
    // Any stored value other than 0 counts as on.
    if (engine::prefs().hasKey(key)) return engine::prefs().getInt(key) != 0;
    engine::log().message(std::string("Missing Key: ") + key);
    return true;
}

// Saves right after the write, so each change of a setting is handed to storage without waiting
// for a later save.
void SoundManager::setSetting(const char* key, bool on) {
    engine::prefs().setInt(key, on ? 1 : 0);
    engine::prefs().save();
}

// Names -----------------------------------------------------------------------------------------

std::string SoundManager::SoundFileForSoundType(SoundType type) {
    // There is no default label, so a compiler that checks enum switches can point out a type
    // added without a name.
    switch (type) {
        case SoundType::ButtonPress:
            return "klikk";
        case SoundType::Star1:
            return "star1";
        case SoundType::Star2:
            return "star2";
        case SoundType::Star3:
            return "star3";
        case SoundType::Swordlanding:
            return "sverdlanding";
        case SoundType::StarCollected:
            return "poenglyd";
        case SoundType::GhostCollected:
            return "ghost";
        case SoundType::NinjaSteps1:
            return "steps";
        case SoundType::NinjaCollided1:
            return "DDPUNCH";
        case SoundType::NinjaLanded1:
            return "lander";
        case SoundType::Victory:
            return "";
        case SoundType::GameOver:
            return "";
        case SoundType::Sprettbrett:
            return "sproing";
        case SoundType::Sprettsopp1:
            return "sprettsopp1";
        case SoundType::Sprettsopp2:
            return "sprettsopp2";
        case SoundType::SwordHit:
            return "au2";
        case SoundType::TNTExplosion:
            return "eksplosjon2";
        case SoundType::Jump:
            return "jump";
        case SoundType::SwordSwosh:
            return "swordswosh";
        case SoundType::DoubleJump:
            return "doublejump";
        case SoundType::MainMenu:
            return "mainmenu";
        case SoundType::LevelSelect:
            return "levelselect";
        case SoundType::WorldSelect:
            return "worldselect";
        case SoundType::Open:
            return "open";
        case SoundType::Close:
            return "close";
    }
    return "";  // a value outside the enumeration
}

// World 2, level 5 gives "World2LevelMusic5". The numbers are not checked, so a pair without a
// piece still yields a name.
std::string SoundManager::MusicFileForLevel(int worldNumber, int levelNumber) {
    return "World" + std::to_string(worldNumber) + "LevelMusic" + std::to_string(levelNumber);
}

std::string SoundManager::MusicFileForWorld(int worldNumber) {
    return "World" + std::to_string(worldNumber) + "Music";
}

// Effects ---------------------------------------------------------------------------------------

const engine::AudioItem* SoundManager::PlaySound(SoundType type) {
    if (!SOUNDS_ARE_ON) return nullptr;
    return playOnce(SoundFileForSoundType(type));
}

const engine::AudioItem* SoundManager::PlaySound(SoundType type, float volume) {
    if (!SOUNDS_ARE_ON) return nullptr;
    return playOnce(SoundFileForSoundType(type), volume);
}

// Does not look at the sound setting, so an effect begun before sounds were switched off can still
// be stopped.
void SoundManager::StopSound(SoundType type, float fadeOutLength) {
    const std::string name = SoundFileForSoundType(type);
    if (name.empty() || !controller()) return;
    engine::audio().stop(name, fadeOutLength);
}

// Accepts the nullptr that a gated or silent play call returns, so callers can pass that result
// straight back.
void SoundManager::Stop(const engine::AudioItem* ao) {
    if (!ao || !controller()) return;
    engine::audio().stop(ao->name);
}

void SoundManager::StopAll() {
    if (!controller()) return;
    engine::audio().stopAll();
}

void SoundManager::StopMusic() {
    if (!controller()) return;
    engine::audio().stopMusic();
}

const engine::AudioItem* SoundManager::PlayGong() {
    if (!settingOn(SOUND_PREF_KEY) || !controller()) return nullptr;
    return playOnce("gong");
}

const engine::AudioItem* SoundManager::PlaySplat() {
    if (!settingOn(SOUND_PREF_KEY) || !controller()) return nullptr;
    return playOnce("splat");
}

// Music -----------------------------------------------------------------------------------------

const engine::AudioItem* SoundManager::playMusicUnlessPlaying(const std::string& name, float volume,
                                                              float delay, float startTime) {
    auto& audio = engine::audio();
    // Has to come before the test below. After a death the level's piece is still playing at a
    // gain of 0.3; on the next attempt this raises it to 1, and the function then returns without
    // restarting it.
    if (audio.musicGain() < 1.0f) audio.duckMusic(1.0f);  // the same piece plays on: back up
    if (audio.isPlaying(name)) return nullptr;
    // Uses the controller without a null test, so every caller must have checked musicAllowed()
    // first.
    audio.playMusic(name, controller()->musicCrossFadeTime, volume, delay, startTime);
    return audio.item(name);
}

const engine::AudioItem* SoundManager::PlayMenuMusic(bool withIntro) {
    if (!musicAllowed()) return nullptr;
    return playMusicUnlessPlaying(withIntro ? "MenuMusic" : std::string("MenuMusic") + "NoIntro");
}

const engine::AudioItem* SoundManager::PlayTutorialMusic() {
    if (!musicAllowed()) return nullptr;
    // Full volume with a delay of 1.4, where level music uses volume 0.7 and a delay of 0.5.
    return playMusicUnlessPlaying("TutorialMusic", 1.0f, 1.4f);
}

const engine::AudioItem* SoundManager::PlayLevelMusic(int world, int level) {
    if (!musicAllowed()) return nullptr;
    return playMusicUnlessPlaying(MusicFileForLevel(world, level), 0.7f, 0.5f, 0.0f);
}

const engine::AudioItem* SoundManager::PlayWorldMusic(int worldNumber) {
    if (!musicAllowed()) return nullptr;
    return playMusicUnlessPlaying(MusicFileForWorld(worldNumber));
}

const engine::AudioItem* SoundManager::PlayVictoryMusic(int world) {
    if (!musicAllowed()) return nullptr;
    // The gong checks the sound setting for itself, so it can be missing while the music plays. It
    // sounds even if the victory piece is already playing, but not when music is off.
    PlayGong();
    return playMusicUnlessPlaying("World" + std::to_string(world) + "Victory");
}

const engine::AudioItem* SoundManager::PlayDieMusic(int world) {
    if (!musicAllowed()) return nullptr;
    const std::string name = "World" + std::to_string(world) + "Die";
    auto& audio = engine::audio();
    // A repeated call while the tune is playing neither restarts it nor touches the level music's
    // gain.
    if (audio.isPlaying(name)) return nullptr;
    // Off the music channel, so the die tune cuts in over the level's music, which plays on,
    // turned down, under the game menu until the next attempt or piece brings it back up.
    if (!audio.currentMusic().empty()) audio.duckMusic(kDuckedMusic);
    return playOnce(name);
}

// Settings --------------------------------------------------------------------------------------

void SoundManager::SetMusicVolume(float vol) {
    if (!musicAllowed()) return;
    // Out-of-range volumes are clamped, so 1.5 becomes 1. The level is not stored, and a call made
    // while music is off is dropped.
    engine::audio().setCategoryVolume("Music", engine::clamp01(vol));
}

// Switching on only stores the setting; music is heard again at the next Play call that passes the
// gate.
void SoundManager::SetMusicEnabled(bool enabled) {
    if (!enabled) StopMusic();
    setSetting(MUSIC_PREF_KEY, enabled);
}

// PlaySound reads the flag, PlayGong and PlaySplat read the stored value, so both are written
// together. Effects already playing are left to finish.
void SoundManager::SetSoundEnabled(bool enabled) {
    SOUNDS_ARE_ON = enabled;
    setSetting(SOUND_PREF_KEY, enabled);
}
