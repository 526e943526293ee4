#pragma once
// The audio package: named items with a category and a volume, played once or on the music
// channel. A backend does the playing: SDL_mixer on the desktop, a recorder in tests and in the
// simulator.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioItem {
    std::string name;
    std::string category;  // "sfx", "music", ...
    float volume = 1.0f;
    bool loop = false;
    float length = 0.5f;  // seconds; how long a once-played item counts as playing
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual void play(const AudioItem& item, float volume, float delay, float startTime) = 0;
    // Replaces the music channel's item, fading the old one out and the new one in.
    virtual void playMusic(const AudioItem& item, float crossFadeSeconds, float volume, float delay,
                           float startTime) = 0;
    virtual bool isPlaying(const std::string& name) const = 0;
    virtual void stop(const std::string& name, float fadeOutSeconds) = 0;
    virtual void stopAll() = 0;
    virtual void setCategoryVolume(const std::string& category, float volume) = 0;
    // Turns the music channel down (ducking, 0..1) or back up (1) while it keeps playing; a
    // backend that cannot only ignores it.
    virtual void setMusicGain(float gain) { (void)gain; }
};

// Records every request; answers isPlaying from the item lengths and the engine's real clock
// (an item counts as playing from the request, through its delay, to its end). Looping items and
// the music channel's item play until stopped or replaced; a fade-out ends them after the fade.
class RecordingAudioBackend : public AudioBackend {
  public:
    struct Call {
        std::string op;    // "play", "playMusic", "stop", "stopAll", "setCategoryVolume"
        std::string name;  // item name, or the category for setCategoryVolume
        float volume = 0.0f;
        float delay = 0.0f;
        float startTime = 0.0f;
        float fade = 0.0f;
        bool operator==(const Call&) const = default;
    };
    void play(const AudioItem& item, float volume, float delay, float startTime) override;
    void playMusic(const AudioItem& item, float crossFadeSeconds, float volume, float delay,
                   float startTime) override;
    bool isPlaying(const std::string& name) const override;
    void stop(const std::string& name, float fadeOutSeconds) override;
    void stopAll() override;
    void setCategoryVolume(const std::string& category, float volume) override;
    void setMusicGain(float gain) override;

    std::vector<Call> calls;
    std::string music;  // the item on the music channel, "" for none

  private:
    std::map<std::string, double> playingUntil_;  // real clock; infinity for looping items
};

class Audio {
  public:
    // Replaces the item table with the file's (data/audio.json):
    //   { "items": [ { "name": "jump", "category": "sfx", "volume": 1, "loop": false,
    //                  "length": 0.5 }, ... ] }
    // Only "name" is required; the category defaults to "sfx". False with the file and the JSON
    // path of the fault, in which case the table is left as it was.
    bool loadItems(const std::string& path, std::string& error);
    // The table of the data folder (the running engine's, else the checkout's). It is read on
    // first use unless a table was loaded first; a missing file leaves the table empty.
    static std::string defaultPath();
    void addItem(AudioItem item);
    const AudioItem* item(const std::string& name) const;
    const std::map<std::string, AudioItem>& items() const {
        loadDefaultOnce();
        return items_;
    }

    // Unknown names log a warning and play nothing.
    void play(const std::string& name, float volume = 1.0f, float delay = 0.0f,
              float startTime = 0.0f);
    void playMusic(const std::string& name, float crossFadeSeconds = 1.0f, float volume = 1.0f,
                   float delay = 0.0f, float startTime = 0.0f);
    // The item last put on the music channel while it still plays, else "".
    std::string currentMusic() const;
    void stopMusic(float fadeOutSeconds = 0.0f);
    bool isPlaying(const std::string& name) const;
    void stop(const std::string& name, float fadeOutSeconds = 0.0f);
    void stopAll();
    void setCategoryVolume(const std::string& category, float volume);
    float categoryVolume(const std::string& category) const;
    // The music keeps playing this much quieter (1: not ducked); a new piece starts at 1.
    void duckMusic(float gain);
    float musicGain() const { return musicGain_; }

    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *backend_; }
    // The recorder when it is the backend (the default), else nullptr.
    RecordingAudioBackend* recorder();

    void reset();

  private:
    void loadDefaultOnce() const;

    mutable std::map<std::string, AudioItem> items_;
    mutable bool loaded_ = false;  // a table is in place (loaded, or the default was tried)
    std::string music_;
    std::map<std::string, float> categoryVolumes_;
    float musicGain_ = 1.0f;
    std::unique_ptr<AudioBackend> backend_ = std::make_unique<RecordingAudioBackend>();
};

Audio& audio();

}  // namespace engine
