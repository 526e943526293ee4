#include "backend/sdl/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace backend {

namespace {
constexpr int kChannels = 32;
constexpr int kMusicChannels = 2;  // 0 and 1, reserved for the music channel's cross-fade
constexpr int kEffectGroup = 1;
constexpr double kForever = std::numeric_limits<double>::infinity();

int toMs(float seconds) {
    return static_cast<int>(std::lround(std::max(0.0f, seconds) * 1000.0f));
}
}  // namespace

SdlAudioBackend::SdlAudioBackend() : channels_(kChannels) {}

SdlAudioBackend::~SdlAudioBackend() {
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    if (device_) {
        Mix_HaltChannel(-1);
        for (int c = 0; c < kChannels; ++c) releaseChannel(c);
        for (auto& [name, sound] : sounds_)
            if (sound.chunk) Mix_FreeChunk(sound.chunk);
        Mix_CloseAudio();
    }
    if (mixerInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlAudioBackend::now() const {
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

bool SdlAudioBackend::open(const std::map<std::string, engine::AudioItem>& items,
                           const SoundRecipes& recipes) {
    std::vector<std::string> missing;
    for (const auto& [name, item] : items)
        if (!recipes.sound(name) && !recipes.tune(name)) missing.push_back(name);
    // With no recipes at all the caller has said why; naming every item would only be noise.
    const bool anyRecipe = !recipes.sounds().empty() || !recipes.tunes().empty();
    if (!missing.empty() && anyRecipe) {
        std::string list;
        for (const auto& m : missing) list += (list.empty() ? "" : ", ") + m;
        engine::log().warning("Audio: no recipe for " + list + "; they play nothing");
    }

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::log().warning(std::string("Audio: no audio device (") + SDL_GetError() +
                              "); the game runs silent");
        return false;
    }
    mixerInit_ = true;
    // Mono 16-bit: the sounds are synthesised in it directly, and SDL converts for the hardware.
    if (Mix_OpenAudioDevice(sampleRate_, AUDIO_S16SYS, 1, 1024, nullptr, 0) != 0) {
        engine::log().warning(std::string("Audio: no audio device (") + Mix_GetError() +
                              "); the game runs silent");
        return false;
    }
    device_ = true;
    bytesPerFrame_ = 2;
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannels);
    Mix_GroupChannels(kMusicChannels, kChannels - 1, kEffectGroup);

    const Uint64 begin = SDL_GetPerformanceCounter();
    for (const auto& [name, item] : items) {
        if (const TuneRecipe* tune = recipes.tune(name)) {
            jobs_.push_back({name, *tune, item.loop});
            sounds_[name];  // known, not ready yet
        } else if (const SoundRecipe* sound = recipes.sound(name)) {
            install({name, toPcm(synthesize(*sound, sampleRate_))});
        }
    }
    synthesisSeconds_ = static_cast<double>(SDL_GetPerformanceCounter() - begin) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
    tunesLeft_ = jobs_.size();
    if (!jobs_.empty()) worker_ = std::thread([this] { work(); });
    return true;
}

std::vector<unsigned char> SdlAudioBackend::toPcm(const std::vector<float>& samples) const {
    std::vector<unsigned char> pcm(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const auto v =
            static_cast<Sint16>(std::lround(engine::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
        std::memcpy(&pcm[i * 2], &v, 2);
    }
    return pcm;
}

void SdlAudioBackend::install(Finished finished) {
    Sound& s = sounds_[finished.name];
    s.pcm = std::move(finished.pcm);
    s.seconds = static_cast<float>(s.pcm.size() / 2) / static_cast<float>(sampleRate_);
    s.chunk = Mix_QuickLoad_RAW(s.pcm.data(), static_cast<Uint32>(s.pcm.size()));
}

void SdlAudioBackend::work() {
    for (;;) {
        TuneJob job;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (jobs_.empty() || stop_) return;
            // The tune the game is waiting for goes first.
            auto it = std::find_if(jobs_.begin(), jobs_.end(),
                                   [this](const TuneJob& j) { return j.name == wanted_; });
            if (it == jobs_.end()) it = jobs_.begin();
            job = std::move(*it);
            jobs_.erase(it);
        }
        const Uint64 begin = SDL_GetPerformanceCounter();
        Finished done{job.name, toPcm(synthesize(job.recipe, sampleRate_, job.loop))};
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - begin) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.push_back(std::move(done));
        tuneSeconds_ += spent;
    }
}

double SdlAudioBackend::waitForTunes() {
    if (worker_.joinable()) worker_.join();
    update();
    std::lock_guard<std::mutex> lock(mutex_);
    return tuneSeconds_;
}

bool SdlAudioBackend::ready(const std::string& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() || it->second.chunk != nullptr;  // unknown items never will be
}

void SdlAudioBackend::want(const std::string& name) {
    if (ready(name)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_ = name;
}

float SdlAudioBackend::categoryVolume(const std::string& category) const {
    auto it = categoryVolumes_.find(category);
    return it == categoryVolumes_.end() ? 1.0f : it->second;
}

void SdlAudioBackend::applyVolume(int channel) {
    const Channel& c = channels_[static_cast<std::size_t>(channel)];
    const float v = engine::clamp01(c.volume * categoryVolume(c.category));
    Mix_Volume(channel, static_cast<int>(std::lround(v * MIX_MAX_VOLUME)));
}

void SdlAudioBackend::releaseChannel(int channel) {
    Channel& c = channels_[static_cast<std::size_t>(channel)];
    if (c.ownChunk) Mix_FreeChunk(c.ownChunk);
    c = Channel{};
}

void SdlAudioBackend::start(const engine::AudioItem& item, float volume, float startTime,
                            int channel, int fadeInMs) {
    auto it = sounds_.find(item.name);
    if (it == sounds_.end() || !it->second.chunk) return;
    const Sound& sound = it->second;
    Mix_Chunk* chunk = sound.chunk;
    Mix_Chunk* own = nullptr;
    if (startTime > 0.0f) {
        const auto frames = static_cast<std::size_t>(startTime * static_cast<float>(sampleRate_));
        const std::size_t offset = frames * static_cast<std::size_t>(bytesPerFrame_);
        if (offset >= sound.pcm.size()) return;  // starts past its end: nothing to hear
        own = Mix_QuickLoad_RAW(const_cast<Uint8*>(sound.pcm.data() + offset),
                                static_cast<Uint32>(sound.pcm.size() - offset));
        chunk = own;
    }
    const int loops = item.loop ? -1 : 0;
    if (channel >= 0) Mix_HaltChannel(channel);
    // The volume is set on the channel before it starts, so a fade-in rises to it.
    const int target = channel >= 0 ? channel : Mix_GroupAvailable(kEffectGroup);
    int used = -1;
    if (target >= 0) {
        releaseChannel(target);
        Channel& c = channels_[static_cast<std::size_t>(target)];
        c.item = item.name;
        c.category = item.category;
        c.volume = item.volume * volume;
        applyVolume(target);
        used = fadeInMs > 0 ? Mix_FadeInChannel(target, chunk, loops, fadeInMs)
                            : Mix_PlayChannel(target, chunk, loops);
    }
    if (used < 0) {
        // Every channel busy: the sound is dropped, as a mixer does.
        if (own) Mix_FreeChunk(own);
        if (target >= 0) channels_[static_cast<std::size_t>(target)] = Channel{};
        return;
    }
    channels_[static_cast<std::size_t>(used)].ownChunk = own;
}

void SdlAudioBackend::startMusic(const engine::AudioItem& item, float volume, float startTime,
                                 float crossFade) {
    const int old = musicChannel_;
    const int next = 1 - old;
    const bool replacing = Mix_Playing(old) != 0;
    if (replacing) {
        if (crossFade > 0.0f)
            Mix_FadeOutChannel(old, toMs(crossFade));
        else
            Mix_HaltChannel(old);
    }
    start(item, volume, startTime, next, replacing ? toMs(crossFade) : 0);
    musicChannel_ = next;
    music_ = item.name;
}

void SdlAudioBackend::update() {
    if (!device_) return;
    if (tunesLeft_ > 0) {
        std::vector<Finished> finished;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished.swap(finished_);
        }
        for (Finished& f : finished) install(std::move(f));
        tunesLeft_ -= std::min(tunesLeft_, finished.size());
    }
    const double t = now();
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->due <= t && ready(it->item.name)) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Pending& p : due) {
        if (p.music)
            startMusic(p.item, p.volume, p.startTime, p.crossFade);
        else
            start(p.item, p.volume, p.startTime, -1, 0);
    }
    // A fade sets the channel volume itself; a category change made meanwhile is applied after.
    for (int c = 0; c < kChannels; ++c) {
        const Channel& ch = channels_[static_cast<std::size_t>(c)];
        if (ch.item.empty() || !Mix_Playing(c) || Mix_FadingChannel(c) != MIX_NO_FADING) continue;
        const float v = engine::clamp01(ch.volume * categoryVolume(ch.category));
        const int want = static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
        if (Mix_Volume(c, -1) != want) Mix_Volume(c, want);
    }
}

void SdlAudioBackend::play(const engine::AudioItem& item, float volume, float delay,
                           float startTime) {
    if (!device_) {
        const double remaining = std::max(0.0f, item.length - std::max(0.0f, startTime));
        const double until = item.loop ? kForever : now() + std::max(0.0f, delay) + remaining;
        double& slot = silentUntil_[item.name];
        slot = std::max(slot, until);
        return;
    }
    if (delay > 0.0f || !ready(item.name)) {
        want(item.name);
        pending_.push_back({item, volume, startTime, now() + delay, false, 0.0f});
        return;
    }
    start(item, volume, startTime, -1, 0);
}

void SdlAudioBackend::playMusic(const engine::AudioItem& item, float crossFadeSeconds, float volume,
                                float delay, float startTime) {
    // A newer request replaces one still waiting for its delay.
    std::erase_if(pending_, [](const Pending& p) { return p.music; });
    if (!device_) {
        if (!music_.empty() && music_ != item.name) {
            auto old = silentUntil_.find(music_);
            if (old != silentUntil_.end())
                old->second = std::min(old->second, now() + crossFadeSeconds);
        }
        silentUntil_[item.name] = kForever;
        music_ = item.name;
        return;
    }
    if (delay > 0.0f || !ready(item.name)) {
        want(item.name);
        pending_.push_back({item, volume, startTime, now() + delay, true, crossFadeSeconds});
        return;
    }
    startMusic(item, volume, startTime, crossFadeSeconds);
}

bool SdlAudioBackend::isPlaying(const std::string& name) const {
    if (!device_) {
        auto it = silentUntil_.find(name);
        return it != silentUntil_.end() && now() < it->second;
    }
    for (const Pending& p : pending_)
        if (p.item.name == name) return true;
    for (int c = 0; c < kChannels; ++c)
        if (channels_[static_cast<std::size_t>(c)].item == name && Mix_Playing(c)) return true;
    return false;
}

void SdlAudioBackend::stop(const std::string& name, float fadeOutSeconds) {
    std::erase_if(pending_, [&name](const Pending& p) { return p.item.name == name; });
    if (name == music_) music_.clear();
    if (!device_) {
        auto it = silentUntil_.find(name);
        if (it == silentUntil_.end()) return;
        if (fadeOutSeconds > 0.0f)
            it->second = std::min(it->second, now() + fadeOutSeconds);
        else
            silentUntil_.erase(it);
        return;
    }
    for (int c = 0; c < kChannels; ++c) {
        if (channels_[static_cast<std::size_t>(c)].item != name || !Mix_Playing(c)) continue;
        if (fadeOutSeconds > 0.0f)
            Mix_FadeOutChannel(c, toMs(fadeOutSeconds));
        else
            Mix_HaltChannel(c);
    }
}

void SdlAudioBackend::stopAll() {
    pending_.clear();
    silentUntil_.clear();
    music_.clear();
    if (device_) Mix_HaltChannel(-1);
}

void SdlAudioBackend::setCategoryVolume(const std::string& category, float volume) {
    categoryVolumes_[category] = engine::clamp01(volume);
    if (!device_) return;
    for (int c = 0; c < kChannels; ++c)
        if (channels_[static_cast<std::size_t>(c)].category == category && Mix_Playing(c) &&
            Mix_FadingChannel(c) == MIX_NO_FADING)
            applyVolume(c);
}

}  // namespace backend
