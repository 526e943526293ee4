#pragma once
// Sound in the browser: the desktop's sound recipes made into samples here, played by the page
// through the Web Audio API (web/game.js). Whether an item still plays is answered as the
// recorder answers it, from the item's length and the real clock.
#include <set>
#include <string>

#include "backend/sdl/SoundSynth.h"
#include "platform/media/Audio.h"

namespace backend {

class WebAudioBackend : public engine::RecordingAudioBackend {
  public:
    explicit WebAudioBackend(const SoundRecipes& recipes) : recipes_(recipes) {}

    void play(const engine::AudioItem& item, float volume, float delay, float startTime) override;
    void playMusic(const engine::AudioItem& item, float crossFadeSeconds, float volume, float delay,
                   float startTime) override;
    void stop(const std::string& name, float fadeOutSeconds) override;
    void stopAll() override;
    void setCategoryVolume(const std::string& category, float volume) override;

  private:
    // Hands the item's samples to the page once; false when it has no recipe.
    bool prepare(const engine::AudioItem& item);

    const SoundRecipes& recipes_;
    std::set<std::string> sent_;
    std::set<std::string> silent_;
};

}  // namespace backend
