#pragma once
// The audio package's backend: every item of the table is synthesised from its recipe when the
// backend opens and played through the game's own mixer (SoundMixer), on the SDL audio device or,
// headless, into samples at the simulation's clock. The music channel is two mixer channels that
// trade places on each change, so the old piece fades out while the new one fades in.
//
// Without an audio device (a server, a broken driver) the backend stays silent: it logs one
// warning and answers isPlaying from the item lengths, so the game behaves as with sound.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/sdl/SoundMixer.h"
#include "backend/sdl/SoundSynth.h"
#include "platform/media/Audio.h"

namespace backend {

class SdlAudioBackend : public engine::AudioBackend {
  public:
    SdlAudioBackend();
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // Opens the device and synthesises every item of the table that has a recipe: the short
    // sounds at once, the tunes on a worker thread (a tune asked for before it is ready starts
    // as soon as it is, and counts as playing meanwhile). Items without a recipe are listed in
    // the log and play nothing. False only when the device failed to open; the backend is then
    // silent and still usable.
    bool open(const std::map<std::string, engine::AudioItem>& items, const SoundRecipes& recipes);
    // The same without a device: every tune is synthesised before it returns, the clock is the
    // samples rendered, and renderInto() takes the mix.
    void openOffline(const std::map<std::string, engine::AudioItem>& items,
                     const SoundRecipes& recipes);
    // Offline: starts what is due, then mixes the next frames onto out.
    void renderInto(std::vector<std::int16_t>& out, int frames);
    int sampleRate() const { return sampleRate_; }
    bool hasDevice() const { return device_ != 0; }
    double synthesisSeconds() const { return synthesisSeconds_; }
    // Blocks until every tune is synthesised; seconds the worker spent on them.
    double waitForTunes();

    // Takes in finished tunes and starts delayed sounds whose time has come; the program calls it
    // once per frame.
    void update();

    void play(const engine::AudioItem& item, float volume, float delay, float startTime) override;
    void playMusic(const engine::AudioItem& item, float crossFadeSeconds, float volume, float delay,
                   float startTime) override;
    bool isPlaying(const std::string& name) const override;
    void stop(const std::string& name, float fadeOutSeconds) override;
    void stopAll() override;
    void setCategoryVolume(const std::string& category, float volume) override;
    void setMusicGain(float gain) override;

  private:
    struct Sound {
        bool ready = false;
        float seconds = 0.0f;
    };
    // Holds the device's lock, so the mixer is not read while it changes.
    class Lock {
      public:
        explicit Lock(const SdlAudioBackend& b);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

      private:
        std::uint32_t device_;
    };
    struct Pending {
        engine::AudioItem item;
        float volume;
        float startTime;
        double due;  // seconds on now()
        bool music;
        float crossFade;
    };

    struct TuneJob {
        std::string name;
        TuneRecipe recipe;
        bool loop = false;
    };
    struct Finished {
        std::string name;
        std::vector<float> samples;
    };

    double now() const;
    bool ready(const std::string& name) const;
    void want(const std::string& name);
    void work();
    void install(Finished finished);
    void synthesizeItems(const std::map<std::string, engine::AudioItem>& items,
                         const SoundRecipes& recipes);
    void start(const engine::AudioItem& item, float volume, float startTime, int channel,
               float fadeIn);
    void startMusic(const engine::AudioItem& item, float volume, float startTime, float crossFade);
    static void mixCallback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0;  // SDL's audio device id, 0 without one
    bool mixing_ = false;       // on a device or offline
    bool offline_ = false;
    std::uint64_t rendered_ = 0;  // offline: samples mixed, the clock
    bool audioInit_ = false;
    int sampleRate_ = 44100;
    double synthesisSeconds_ = 0.0;
    std::map<std::string, Sound> sounds_;
    SoundMixer mixer_;
    int musicChannel_ = 0;  // 0 or 1, the two reserved channels
    std::string music_;
    std::vector<Pending> pending_;
    // Silent mode: when each item stops counting as playing.
    std::map<std::string, double> silentUntil_;

    // The tune worker and what it shares with the main thread (under mutex_).
    std::thread worker_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<TuneJob> jobs_;
    std::vector<Finished> finished_;
    std::string wanted_;
    std::size_t tunesLeft_ = 0;  // main thread: tunes not installed yet
    double tuneSeconds_ = 0.0;   // worker time, under mutex_
};

}  // namespace backend
