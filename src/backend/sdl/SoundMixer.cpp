/*
 * Plays named buffers of samples on a fixed set of channels, sums them into 16-bit blocks, and can
 * write such samples to a WAV file. start points a channel at a stored buffer; fadeOut and
 * setMusicGain set only a slope or a target, and render does the moving, frees finished channels
 * and runs the limiter. A channel is in use exactly while its sound pointer is set, so resetting
 * it to a fresh Channel stops it.
 */
#include "backend/sdl/SoundMixer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace backend {

namespace {
// The master bus is kept below full scale by this much; the limiter holds peaks under it.
constexpr float kCeiling = 0.89f;          // about -1 dB
constexpr float kReleasePerSecond = 4.0f;  // how fast the gain comes back after a peak
const std::string kNone;
}  // namespace

SoundMixer::SoundMixer(int sampleRate) : sampleRate_(sampleRate), channels_(kChannels) {}

void SoundMixer::addSound(const std::string& name, std::vector<float> samples) {
    // A channel playing the old copy would read freed memory: stop it first.
    for (int c = 0; c < kChannels; ++c)
        if (channels_[static_cast<std::size_t>(c)].item == name) halt(c);
    // Channels point at the vectors in this map. Adding other names leaves those pointers valid,
    // because std::map does not move its entries.
    sounds_[name] = std::move(samples);
}

float SoundMixer::seconds(const std::string& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end()
               ? 0.0f
               : static_cast<float>(it->second.size()) / static_cast<float>(sampleRate_);
}

// The checks on the sound come before a channel is touched, so a refused start leaves what was
// playing alone. Naming a channel replaces whatever it holds.
int SoundMixer::start(const std::string& name, const std::string& category, float gain,
                      float startTime, bool loop, int channel, float fadeInSeconds) {
    auto it = sounds_.find(name);
    if (it == sounds_.end() || it->second.empty()) return -1;
    const auto offset =
        static_cast<std::size_t>(std::max(0.0f, startTime) * static_cast<float>(sampleRate_));
    if (offset >= it->second.size()) return -1;  // starts past its end: nothing to hear
    int target = channel;
    if (target < 0) {
        // The search begins after the music channels, so an effect started with -1 cannot take 0
        // or 1.
        for (int c = kMusicChannels; c < kChannels && target < 0; ++c)
            if (!playing(c)) target = c;
        if (target < 0) return -1;  // every channel busy: dropped, as a mixer does
    }
    Channel& ch = channels_[static_cast<std::size_t>(target)];
    ch = Channel{};
    ch.sound = &it->second;
    ch.item = name;
    ch.category = category;
    ch.position = offset;
    ch.loop = loop;
    ch.gain = std::max(0.0f, gain);
    if (fadeInSeconds > 0.0f) {
        ch.fade = 0.0f;
        ch.fadeStep = 1.0f / (fadeInSeconds * static_cast<float>(sampleRate_));
    }
    return target;
}

void SoundMixer::fadeOut(int channel, float seconds) {
    if (!playing(channel)) return;
    if (seconds <= 0.0f) return halt(channel);
    Channel& ch = channels_[static_cast<std::size_t>(channel)];
    // The slope runs from the present fade, so a half-finished fade-in goes down without a jump.
    // The small floor keeps the step below zero when the fade is still 0; with a step of 0, render
    // would not halt the channel.
    ch.fadeStep = -std::max(ch.fade, 1e-6f) / (seconds * static_cast<float>(sampleRate_));
}

void SoundMixer::halt(int channel) {
    if (channel < 0 || channel >= kChannels) return;
    channels_[static_cast<std::size_t>(channel)] = Channel{};
}

void SoundMixer::haltAll() {
    for (Channel& ch : channels_) ch = Channel{};
}

bool SoundMixer::playing(int channel) const {
    return channel >= 0 && channel < kChannels &&
           channels_[static_cast<std::size_t>(channel)].sound != nullptr;
}

// The reference points into the channel, so its text changes when the channel is halted or reused.
const std::string& SoundMixer::itemOn(int channel) const {
    return playing(channel) ? channels_[static_cast<std::size_t>(channel)].item : kNone;
}

void SoundMixer::setCategoryVolume(const std::string& category, float volume) {
    categoryVolumes_[category] = std::clamp(volume, 0.0f, 1.0f);
}

void SoundMixer::setMusicGain(float gain) {
    musicTarget_ = std::clamp(gain, 0.0f, 1.0f);
}

// A category that was not set plays at full volume. render asks once per channel and block, so a
// change is heard from the next block on.
float SoundMixer::categoryVolume(const std::string& category) const {
    auto it = categoryVolumes_.find(category);
    return it == categoryVolumes_.end() ? 1.0f : it->second;
}

void SoundMixer::render(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    bus_.assign(static_cast<std::size_t>(frames), 0.0f);
    // The music's gain moves by at most this much in one block (a fifth of a second's worth).
    const float musicStart = musicGain_;
    // A block of 441 frames at 44100 allows 0.05, so going from 0 to 1 takes 20 such blocks.
    const float maxStep = static_cast<float>(frames) * 5.0f / static_cast<float>(sampleRate_);
    musicGain_ += std::clamp(musicTarget_ - musicGain_, -maxStep, maxStep);
    for (std::size_t c = 0; c < channels_.size(); ++c) {
        Channel& ch = channels_[c];
        if (!ch.sound) continue;
        const std::vector<float>& s = *ch.sound;
        const bool music = c < static_cast<std::size_t>(kMusicChannels);
        // Music takes the mean of its gain before and after this block's move; effects are not
        // ducked.
        const float gain = ch.gain * categoryVolume(ch.category) *
                           (music ? (musicStart + musicGain_) * 0.5f : 1.0f);
        for (int i = 0; i < frames && ch.sound; ++i) {
            // Tested before reading, so a sound whose last sample ends a block still counts as
            // playing until the next render. After a wrap to 0 there is a sample to read, since
            // start refuses empty sounds.
            if (ch.position >= s.size()) {
                if (!ch.loop) {
                    ch = Channel{};
                    break;
                }
                ch.position = 0;
            }
            bus_[static_cast<std::size_t>(i)] += s[ch.position++] * gain * ch.fade;
            if (ch.fadeStep != 0.0f) {
                ch.fade += ch.fadeStep;
                if (ch.fade >= 1.0f) {
                    ch.fade = 1.0f;
                    ch.fadeStep = 0.0f;
                } else if (ch.fade <= 0.0f) {
                    ch = Channel{};
                }
            }
        }
    }
    // Limiter: the gain drops at once to hold a peak under the ceiling and recovers slowly, so
    // loud moments are turned down as a whole instead of being cut flat.
    const float release = kReleasePerSecond / static_cast<float>(sampleRate_);
    for (int i = 0; i < frames; ++i) {
        const float x = bus_[static_cast<std::size_t>(i)];
        const float level = std::fabs(x) * limiterGain_;
        // With x at 2.0 and the gain at 1, the gain becomes 0.445 and 0.89 goes out. The way back
        // to 1 then takes about 0.14 s, across blocks if need be, as the gain is a member.
        if (level > kCeiling) limiterGain_ = kCeiling / std::fabs(x);
        const float y = x * limiterGain_;
        peak_ = std::max(peak_, std::fabs(y));
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(y, -1.0f, 1.0f) * 32767.0f));
        limiterGain_ = std::min(1.0f, limiterGain_ + release);
    }
}

float SoundMixer::takePeak() {
    const float p = peak_;
    peak_ = 0.0f;
    return p;
}

bool writeWav(const std::string& path, const std::vector<std::int16_t>& samples, int sampleRate,
              std::string& error) {
    std::ofstream out(path, std::ios::binary);
    if (!out) {
        error = path + ": cannot be written";
        return false;
    }
    // Bytes go out lowest first, as WAV wants, whatever the machine's own order.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xffu));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xffu));
        out.put(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    // The size of what follows this field: 4 bytes of WAVE, 24 of the format chunk, 8 of the data
    // header, then the samples.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<std::uint32_t>(sampleRate));
    u32(static_cast<std::uint32_t>(sampleRate) * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    // Pushes buffered bytes out, so that a full disk shows in the check below.
    out.flush();
    if (!out) {
        error = path + ": writing failed";
        return false;
    }
    return true;
}

}  // namespace backend
