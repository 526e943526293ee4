/*
 * Turns play requests into mixer voices, across up to three threads. The main thread owns the
 * pending list, the sound table and the music state; the worker synthesises tunes and passes them
 * back through finished_ under mutex_; SDL's audio thread pulls samples from mixer_, which the
 * device lock guards. A request that is delayed or whose tune is not ready waits in pending_ until
 * update() starts it, so update() has to be called regularly. Without a device nothing is mixed,
 * and silentUntil_ alone answers what is playing.
 */
#include "backend/sdl/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/core/Log.h"
#include "platform/core/Math.h"

namespace backend {

namespace {
constexpr int kChannels = SoundMixer::kChannels;
// End time of looping items and music in silent mode: every now() is below it.
constexpr double kForever = std::numeric_limits<double>::infinity();
}  // namespace

SdlAudioBackend::Lock::Lock(const SdlAudioBackend& b) : device_(b.device_) {
    // While this lock is held SDL does not run the callback. Offline and silent modes have no
    // device and need no lock, as no callback exists.
    if (device_) SDL_LockAudioDevice(device_);
}

SdlAudioBackend::Lock::~Lock() {
    if (device_) SDL_UnlockAudioDevice(device_);
}

SdlAudioBackend::SdlAudioBackend() = default;

SdlAudioBackend::~SdlAudioBackend() {
    // The order matters: the worker uses the members and must end first, then closing the device
    // ends the callbacks before mixer_ is destroyed. The worker looks at stop_ between tunes, so
    // the join can last as long as the tune in progress.
    stop_ = true;
    if (worker_.joinable()) worker_.join();
    if (device_) SDL_CloseAudioDevice(device_);
    if (audioInit_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

double SdlAudioBackend::now() const {
    // Offline time moves only with the samples rendered: 22050 samples at 44100 per second make
    // 0.5 s, however long the rendering took.
    if (offline_) return static_cast<double>(rendered_) / static_cast<double>(sampleRate_);
    return static_cast<double>(SDL_GetTicks64()) / 1000.0;
}

void SdlAudioBackend::mixCallback(void* self, std::uint8_t* stream, int bytes) {
    auto* b = static_cast<SdlAudioBackend*>(self);
    // One mono 16-bit frame is two bytes, so a 2048-byte buffer asks for 1024 frames.
    b->mixer_.render(reinterpret_cast<std::int16_t*>(stream), bytes / 2);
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
    // Remembered apart from device_, so the subsystem is released even when opening the device
    // fails below.
    audioInit_ = true;
    // Mono 16-bit: the mixer writes it directly, and SDL converts for the hardware.
    SDL_AudioSpec want{};
    want.freq = sampleRate_;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &SdlAudioBackend::mixCallback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device_ == 0) {
        engine::log().warning(std::string("Audio: no audio device (") + SDL_GetError() +
                              "); the game runs silent");
        return false;
    }
    mixing_ = true;
    // Fills jobs_ without taking mutex_, which holds only because the worker starts afterwards.
    // The device opens paused and is released last, once the short sounds are in the mixer.
    synthesizeItems(items, recipes);
    if (!jobs_.empty()) worker_ = std::thread([this] { work(); });
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackend::openOffline(const std::map<std::string, engine::AudioItem>& items,
                                  const SoundRecipes& recipes) {
    mixing_ = true;
    offline_ = true;
    synthesizeItems(items, recipes);
    work();  // the tunes too, on this thread: the run waits for nothing
    update();
}

void SdlAudioBackend::renderInto(std::vector<std::int16_t>& out, int frames) {
    // Runs before the clock advances, so a delayed sound starts at the beginning of the first
    // block at or after its due time. With blocks of 735 frames, starts fall on steps of 1/60 s.
    update();
    const std::size_t at = out.size();
    out.resize(at + static_cast<std::size_t>(std::max(frames, 0)));
    mixer_.render(out.data() + at, frames);
    rendered_ += static_cast<std::uint64_t>(std::max(frames, 0));
}

void SdlAudioBackend::synthesizeItems(const std::map<std::string, engine::AudioItem>& items,
                                      const SoundRecipes& recipes) {
    const Uint64 begin = SDL_GetPerformanceCounter();
    for (const auto& [name, item] : items) {
        // A name with both kinds of recipe is treated as a tune. The time measured here covers the
        // short sounds, since tunes are only queued.
        if (const TuneRecipe* tune = recipes.tune(name)) {
            jobs_.push_back({name, *tune, item.loop});
            sounds_[name];  // known, not ready yet
        } else if (const SoundRecipe* sound = recipes.sound(name)) {
            install({name, synthesize(*sound, sampleRate_)});
        }
    }
    synthesisSeconds_ = static_cast<double>(SDL_GetPerformanceCounter() - begin) /
                        static_cast<double>(SDL_GetPerformanceFrequency());
    tunesLeft_ = jobs_.size();
}

void SdlAudioBackend::install(Finished finished) {
    Sound& s = sounds_[finished.name];
    s.seconds = static_cast<float>(finished.samples.size()) / static_cast<float>(sampleRate_);
    s.ready = true;
    // Only the mixer is shared with the callback; sounds_ belongs to the main thread and is
    // changed before the lock, which keeps the lock short.
    Lock lock(*this);
    mixer_.addSound(finished.name, std::move(finished.samples));
}

void SdlAudioBackend::work() {
    for (;;) {
        TuneJob job;
        {
            // Held only while picking a job. Synthesis runs unlocked, so want() and update() on
            // the main thread do not wait for a whole tune.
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
        Finished done{job.name, synthesize(job.recipe, sampleRate_, job.loop)};
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - begin) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.push_back(std::move(done));
        tuneSeconds_ += spent;
    }
}

double SdlAudioBackend::waitForTunes() {
    // The worker returns when jobs_ is empty, so joining it means every tune is in finished_;
    // update() then installs them. A second call finds nothing to join and returns the same
    // figure.
    if (worker_.joinable()) worker_.join();
    update();
    std::lock_guard<std::mutex> lock(mutex_);
    return tuneSeconds_;
}

bool SdlAudioBackend::ready(const std::string& name) const {
    auto it = sounds_.find(name);
    // Were an unknown item reported as not ready, its request would stay in pending_ for good and
    // isPlaying would keep answering true.
    return it == sounds_.end() || it->second.ready;  // unknown items never will be
}

void SdlAudioBackend::want(const std::string& name) {
    if (ready(name)) return;
    std::lock_guard<std::mutex> lock(mutex_);
    // There is one slot, so the latest request wins; a tune already being synthesised is not
    // interrupted.
    wanted_ = name;
}

void SdlAudioBackend::start(const engine::AudioItem& item, float volume, float startTime,
                            int channel, float fadeIn) {
    Lock lock(*this);
    // A given channel is cleared first, while -1 leaves the choice to the mixer. The two volumes
    // multiply: an item at 0.5 played at 0.8 starts at 0.4.
    if (channel >= 0) mixer_.halt(channel);
    mixer_.start(item.name, item.category, item.volume * volume, startTime, item.loop, channel,
                 fadeIn);
}

void SdlAudioBackend::startMusic(const engine::AudioItem& item, float volume, float startTime,
                                 float crossFade) {
    const int old = musicChannel_;
    // Alternates between 0 and 1. If a third piece comes during a cross-fade, its channel still
    // holds the first piece, which start() halts at once.
    const int next = 1 - old;
    bool replacing = false;
    {
        Lock lock(*this);
        replacing = mixer_.playing(old);
        if (replacing) mixer_.fadeOut(old, crossFade);
    }
    // With nothing to replace, the piece starts without a fade-in.
    start(item, volume, startTime, next, replacing ? crossFade : 0.0f);
    musicChannel_ = next;
    music_ = item.name;
}

void SdlAudioBackend::update() {
    if (!mixing_) return;
    if (tunesLeft_ > 0) {
        std::vector<Finished> finished;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Swapped out under the lock and installed after it, so the worker is not held up
            // while samples go to the mixer.
            finished.swap(finished_);
        }
        for (Finished& f : finished) install(std::move(f));
        tunesLeft_ -= std::min(tunesLeft_, finished.size());
    }
    const double t = now();
    std::vector<Pending> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // Both conditions must hold: a tune asked for with a 2 s delay but ready only after 5 s
        // starts at 5 s, still from its own startTime.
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
            start(p.item, p.volume, p.startTime, -1, 0.0f);
    }
}

void SdlAudioBackend::play(const engine::AudioItem& item, float volume, float delay,
                           float startTime) {
    if (!mixing_) {
        // Example: at time 10, an item of length 3 played from 1 with a delay of 0.5 counts as
        // playing until 12.5. Taking the larger end below keeps an overlapping earlier play from
        // being cut short.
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
    start(item, volume, startTime, -1, 0.0f);
}

void SdlAudioBackend::playMusic(const engine::AudioItem& item, float crossFadeSeconds, float volume,
                                float delay, float startTime) {
    // A newer request replaces one still waiting for its delay.
    std::erase_if(pending_, [](const Pending& p) { return p.music; });
    if (!mixing_) {
        if (!music_.empty() && music_ != item.name) {
            auto old = silentUntil_.find(music_);
            // The old piece counts as playing for the length of the cross-fade, but never longer
            // than it would have anyway.
            if (old != silentUntil_.end())
                old->second = std::min(old->second, now() + crossFadeSeconds);
        }
        // Music counts as playing until it is replaced or stopped, whatever its length or loop
        // flag.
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
    if (!mixing_) {
        auto it = silentUntil_.find(name);
        return it != silentUntil_.end() && now() < it->second;
    }
    // Waiting requests count as playing, so a caller polling this does not ask again during a
    // delay or while a tune is being made.
    for (const Pending& p : pending_)
        if (p.item.name == name) return true;
    Lock lock(*this);
    for (int c = 0; c < kChannels; ++c)
        if (mixer_.itemOn(c) == name) return true;
    return false;
}

void SdlAudioBackend::stop(const std::string& name, float fadeOutSeconds) {
    // Removed first, or a delayed request for this name would still start after the stop.
    std::erase_if(pending_, [&name](const Pending& p) { return p.item.name == name; });
    if (name == music_) music_.clear();
    if (!mixing_) {
        auto it = silentUntil_.find(name);
        if (it == silentUntil_.end()) return;
        // The entry is kept for the fade, so isPlaying stays true that long; the minimum stops a
        // long fade from extending an item about to end.
        if (fadeOutSeconds > 0.0f)
            it->second = std::min(it->second, now() + fadeOutSeconds);
        else
            silentUntil_.erase(it);
        return;
    }
    Lock lock(*this);
    // Every channel is checked, since the same item may sound on several at once, the music pair
    // included.
    for (int c = 0; c < kChannels; ++c)
        if (mixer_.itemOn(c) == name) mixer_.fadeOut(c, fadeOutSeconds);
}

void SdlAudioBackend::stopAll() {
    // Only requests and voices go; installed sounds and tunes still being made remain usable for
    // later plays.
    pending_.clear();
    silentUntil_.clear();
    music_.clear();
    Lock lock(*this);
    mixer_.haltAll();
}

void SdlAudioBackend::setCategoryVolume(const std::string& category, float volume) {
    Lock lock(*this);
    mixer_.setCategoryVolume(category, volume);
}

void SdlAudioBackend::setMusicGain(float gain) {
    Lock lock(*this);
    mixer_.setMusicGain(gain);
}

}  // namespace backend
