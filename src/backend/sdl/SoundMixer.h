#pragma once
// The game's mixer: channels that play synthesised sounds (mono floats) at a gain, loop, fade in
// and out linearly, and sum into one master bus with a limiter, so that however many sounds
// meet nothing clips. The desktop renders it from the audio device's thread and the headless
// simulator into a file at its own clock: both hear the same mix. Plain code, no SDL: the
// caller serialises access (the device lock).
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace backend {

class SoundMixer {
  public:
    static constexpr int kChannels = 32;
    static constexpr int kMusicChannels = 2;  // 0 and 1: the music's cross-fade

    explicit SoundMixer(int sampleRate = 44100);

    int sampleRate() const { return sampleRate_; }
    void addSound(const std::string& name, std::vector<float> samples);
    bool has(const std::string& name) const { return sounds_.count(name) != 0; }
    float seconds(const std::string& name) const;

    // Starts a sound on a channel (-1: a free effect channel); -1 when none is free or the sound
    // is unknown or starts past its end. The gain is the item's times the caller's; the
    // category's volume multiplies it while it plays.
    int start(const std::string& name, const std::string& category, float gain, float startTime,
              bool loop, int channel, float fadeInSeconds);
    void fadeOut(int channel, float seconds);
    void halt(int channel);
    void haltAll();
    bool playing(int channel) const;
    const std::string& itemOn(int channel) const;
    void setCategoryVolume(const std::string& category, float volume);
    // The music channels' gain (ducking); reached over a fifth of a second, so it never clicks.
    void setMusicGain(float gain);

    // Mixes the next frames into out (mono, 16-bit), the limiter last.
    void render(std::int16_t* out, int frames);
    // The loudest sample the limiter let out since the last call (0..1), for tests and meters.
    float takePeak();

  private:
    struct Channel {
        const std::vector<float>* sound = nullptr;
        std::string item;
        std::string category;
        std::size_t position = 0;
        bool loop = false;
        float gain = 1.0f;
        float fade = 1.0f;      // 0..1, ramps by fadeStep per sample
        float fadeStep = 0.0f;  // negative: fading out, halts at 0
    };
    float categoryVolume(const std::string& category) const;

    int sampleRate_;
    std::map<std::string, std::vector<float>> sounds_;
    std::vector<Channel> channels_;
    std::map<std::string, float> categoryVolumes_;
    std::vector<float> bus_;
    float limiterGain_ = 1.0f;
    float musicGain_ = 1.0f;
    float musicTarget_ = 1.0f;
    float peak_ = 0.0f;
};

// A mono 16-bit WAV file of these samples. False with the reason.
bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate,
              std::string& error);

}  // namespace backend
