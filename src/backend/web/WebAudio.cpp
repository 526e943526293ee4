/*
 * Plays the engine's sounds in the browser by making samples from recipes and steering the page's
 * player by item name. Each override first lets the recorder do its own bookkeeping, then empties
 * the recorded calls, then passes the command to the page. Playing goes through prepare first,
 * which has the samples reach the page before the first play of that name.
 */
#include "backend/web/WebAudio.h"

#include <emscripten.h>

#include <vector>

// clang-format off
EM_JS(void, tb_audio_buffer, (const char* name, const float* samples, int count, int rate), {
    Module.tamberloAudio.buffer(UTF8ToString(name), HEAPF32.subarray(samples >> 2, (samples >> 2) + count), rate);
});
EM_JS(void, tb_audio_play, (const char* name, const char* category, float volume, float delay,
                            float start, int loop, int music, float fade), {
    Module.tamberloAudio.play(UTF8ToString(name), UTF8ToString(category), volume, delay, start,
                              !!loop, !!music, fade);
});
// A null name stays null in JavaScript, which tells stopAll apart from a stop by name;
// UTF8ToString alone would turn it into an empty string.
EM_JS(void, tb_audio_stop, (const char* name, float fade), {
    Module.tamberloAudio.stop(name ? UTF8ToString(name) : null, fade);
});
EM_JS(void, tb_audio_volume, (const char* category, float volume), {
    Module.tamberloAudio.volume(UTF8ToString(category), volume);
});
// clang-format on

namespace backend {

namespace {
constexpr int kSampleRate = 44100;
}

bool WebAudioBackend::prepare(const engine::AudioItem& item) {
    if (sent_.count(item.name)) return true;
    if (silent_.count(item.name)) return false;
    std::vector<float> samples;
    // A tune recipe wins over a sound recipe of the same name. Only tunes take the loop flag, and
    // it is fixed by the first item prepared under that name.
    if (const TuneRecipe* tune = recipes_.tune(item.name))
        samples = synthesize(*tune, kSampleRate, item.loop);
    else if (const SoundRecipe* sound = recipes_.sound(item.name))
        samples = synthesize(*sound, kSampleRate);
    // Remembering the name spares a new lookup and synthesis at every later play.
    if (samples.empty()) {
        silent_.insert(item.name);
        return false;
    }
    // The page gets a view into the module's memory, not a copy, and samples is freed on return,
    // so the page has to copy it during this call.
    tb_audio_buffer(item.name.c_str(), samples.data(), static_cast<int>(samples.size()),
                    kSampleRate);
    sent_.insert(item.name);
    return true;
}

// The recorder's list of calls is of no use here; it is kept empty.
void WebAudioBackend::play(const engine::AudioItem& item, float volume, float delay,
                           float startTime) {
    RecordingAudioBackend::play(item, volume, delay, startTime);
    calls.clear();
    if (prepare(item))
        tb_audio_play(item.name.c_str(), item.category.c_str(), item.volume * volume, delay,
                      startTime, item.loop ? 1 : 0, 0, 0.0f);
}

void WebAudioBackend::playMusic(const engine::AudioItem& item, float crossFadeSeconds, float volume,
                                float delay, float startTime) {
    RecordingAudioBackend::playMusic(item, crossFadeSeconds, volume, delay, startTime);
    calls.clear();
    // Music is sent as looping whatever item.loop says. Volumes multiply: an item at 0.5 played at
    // 0.8 goes out as 0.4.
    if (prepare(item))
        tb_audio_play(item.name.c_str(), item.category.c_str(), item.volume * volume, delay,
                      startTime, 1, 1, crossFadeSeconds);
}

void WebAudioBackend::stop(const std::string& name, float fadeOutSeconds) {
    RecordingAudioBackend::stop(name, fadeOutSeconds);
    calls.clear();
    tb_audio_stop(name.c_str(), fadeOutSeconds);
}

void WebAudioBackend::stopAll() {
    RecordingAudioBackend::stopAll();
    calls.clear();
    tb_audio_stop(nullptr, 0.0f);
}

void WebAudioBackend::setCategoryVolume(const std::string& category, float volume) {
    RecordingAudioBackend::setCategoryVolume(category, volume);
    calls.clear();
    tb_audio_volume(category.c_str(), volume);
}

}  // namespace backend
