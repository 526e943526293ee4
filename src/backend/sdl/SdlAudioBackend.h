#pragma once
// The audio package's backend on SDL_mixer. Every item of the table is synthesised from its recipe
// when the backend opens; the music channel is two mixer channels that trade places on each
// change, so the old piece fades out while the new one fades in.
//
// Without an audio device (a server, a broken driver) the backend stays silent: it logs one
// warning and answers isPlaying from the item lengths, so the game behaves as with sound.
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "backend/sdl/SoundSynth.h"
#include "platform/media/Audio.h"

struct Mix_Chunk;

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
    bool hasDevice() const { return device_; }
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

  private:
    struct Sound {
        std::vector<unsigned char> pcm;  // the device's format
        Mix_Chunk* chunk = nullptr;
        float seconds = 0.0f;
    };
    struct Channel {
        std::string item;
        std::string category;
        float volume = 1.0f;            // item volume times the caller's, before the category's
        Mix_Chunk* ownChunk = nullptr;  // a chunk that starts part-way into the sound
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
        std::vector<unsigned char> pcm;
    };

    double now() const;
    bool ready(const std::string& name) const;
    void want(const std::string& name);
    void work();
    void install(Finished finished);
    std::vector<unsigned char> toPcm(const std::vector<float>& samples) const;
    void start(const engine::AudioItem& item, float volume, float startTime, int channel,
               int fadeInMs);
    void startMusic(const engine::AudioItem& item, float volume, float startTime, float crossFade);
    void releaseChannel(int channel);
    void applyVolume(int channel);
    float categoryVolume(const std::string& category) const;

    bool device_ = false;
    bool mixerInit_ = false;
    int sampleRate_ = 44100;
    int bytesPerFrame_ = 4;
    double synthesisSeconds_ = 0.0;
    std::map<std::string, Sound> sounds_;
    std::vector<Channel> channels_;
    int musicChannel_ = 0;  // 0 or 1, the two reserved channels
    std::string music_;
    std::vector<Pending> pending_;
    std::map<std::string, float> categoryVolumes_;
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
