/*
 * Plays sounds and music by name through a replaceable backend, using a table of items read from
 * JSON or added in code. Starting a sound looks its item up first, which loads the default table
 * on first need, and an unknown name ends there with a single warning. Audio itself remembers the
 * current track, the music gain and the category volumes. The recording backend makes no sound: it
 * logs the calls and estimates from item lengths and the real clock how long a name counts as
 * playing.
 */
#include "platform/media/Audio.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Reset.h"
#include "platform/scene/DataReader.h"
#include "platform/storage/Files.h"

namespace engine {

namespace {

constexpr double kForever = std::numeric_limits<double>::infinity();

// Without an engine the time stays 0, so a sound given a positive playing time goes on counting as
// playing until it is stopped.
double realNow() {
    return Engine::exists() ? Engine::get().realClock() : 0.0;
}

// Names warned about once per process state, so a sound asked for every step cannot flood the log.
std::set<std::string>& warnedNames() {
    static std::set<std::string> names;
    return names;
}

bool readItem(const data::Value& v, AudioItem& item) {
    bool ok = v.eachMember([&](const std::string& key, const data::Value& value) {
        if (key == "name") return value.read(item.name);
        if (key == "category") return value.read(item.category);
        if (key == "volume" || key == "length") {
            const nlohmann::json& j = value.json();
            if (!j.is_number() || j.get<double>() < 0.0)
                return value.fail("expected a number of at least 0");
            (key == "volume" ? item.volume : item.length) = j.get<float>();
            return true;
        }
        if (key == "loop") return value.read(item.loop);
        return value.fail("unknown key");
    });
    if (!ok) return false;
    if (item.name.empty()) return v.document().fail(v.path() + "/name", "an item needs a name");
    return true;
}

}  // namespace

// Recorder -------------------------------------------------------------------------------------

void RecordingAudioBackend::play(const AudioItem& item, float volume, float delay,
                                 float startTime) {
    calls.push_back({"play", item.name, volume, delay, startTime, 0.0f});
    // A sound 2 s long, started at 0.5 with a delay of 0.5 when the clock reads 10, ends at 12. A
    // start past the end leaves only the delay, and a negative start or delay counts as 0.
    const double remaining = std::max(0.0f, item.length - std::max(0.0f, startTime));
    const double until = item.loop ? kForever : realNow() + std::max(0.0f, delay) + remaining;
    double& slot = playingUntil_[item.name];
    slot = std::max(slot, until);  // an earlier instance may still be playing
}

void RecordingAudioBackend::playMusic(const AudioItem& item, float crossFadeSeconds, float volume,
                                      float delay, float startTime) {
    calls.push_back({"playMusic", item.name, volume, delay, startTime, crossFadeSeconds});
    // A different track cuts the old one off once the cross-fade is over; min keeps one that ends
    // sooner from being extended. Playing the same track again leaves it running.
    if (!music.empty() && music != item.name) {
        auto old = playingUntil_.find(music);
        if (old != playingUntil_.end())
            old->second = std::min(old->second, realNow() + std::max(0.0f, crossFadeSeconds));
    }
    // Music counts as playing until it is stopped or replaced, whatever its loop flag or length.
    playingUntil_[item.name] = kForever;
    music = item.name;
}

bool RecordingAudioBackend::isPlaying(const std::string& name) const {
    auto it = playingUntil_.find(name);
    return it != playingUntil_.end() && realNow() < it->second;
}

void RecordingAudioBackend::stop(const std::string& name, float fadeOutSeconds) {
    calls.push_back({"stop", name, 0.0f, 0.0f, 0.0f, fadeOutSeconds});
    auto it = playingUntil_.find(name);
    if (it != playingUntil_.end()) {
        // During a fade-out the name still counts as playing, though music is cleared at once.
        if (fadeOutSeconds > 0.0f)
            it->second = std::min(it->second, realNow() + fadeOutSeconds);
        else
            playingUntil_.erase(it);
    }
    if (name == music) music.clear();
}

void RecordingAudioBackend::stopAll() {
    calls.push_back({"stopAll", "", 0.0f, 0.0f, 0.0f, 0.0f});
    playingUntil_.clear();
    music.clear();
}

void RecordingAudioBackend::setCategoryVolume(const std::string& category, float volume) {
    calls.push_back({"setCategoryVolume", category, volume, 0.0f, 0.0f, 0.0f});
}

void RecordingAudioBackend::setMusicGain(float gain) {
    calls.push_back({"setMusicGain", "music", gain, 0.0f, 0.0f, 0.0f});
}

// Package --------------------------------------------------------------------------------------

namespace {
bool parseItems(const std::string& path, std::map<std::string, AudioItem>& table,
                std::string& error) {
    data::Document doc;
    if (!doc.open(path)) return error = doc.error(), false;
    const data::Value root = doc.root();
    bool ok = root.expectObject("expected an object with \"items\"") && root.onlyKeys({"items"});
    if (ok && (!root.has("items") || !root["items"].isArray()))
        ok = doc.fail("/items", "expected an array of items");
    ok = ok && root["items"].eachElement([&](std::size_t, const data::Value& v) {
        AudioItem item;
        // The default has to be set before reading, so that a category in the data replaces it.
        item.category = "sfx";
        if (!readItem(v, item)) return false;
        if (table.count(item.name)) return v["name"].fail("\"" + item.name + "\" is listed twice");
        table.emplace(item.name, std::move(item));
        return true;
    });
    if (!ok) error = doc.error();
    return ok;
}
}  // namespace

bool Audio::loadItems(const std::string& path, std::string& error) {
    std::map<std::string, AudioItem> table;
    // Parsing into a separate table leaves the present items untouched when the file is bad.
    // Setting loaded_ afterwards keeps the default table from replacing these.
    if (!parseItems(path, table, error)) return false;
    items_ = std::move(table);
    loaded_ = true;
    return true;
}

std::string Audio::defaultPath() {
    return gameDataDir() + "/audio.json";
}

void Audio::loadDefaultOnce() const {
    if (loaded_) return;
    loaded_ = true;  // one try: a broken table is reported once
    const std::string path = defaultPath();
    std::error_code ec;
    // A missing default file is no error: the table stays as it is and nothing is logged.
    if (!std::filesystem::exists(path, ec)) return;
    std::string error;
    std::map<std::string, AudioItem> table;
    if (parseItems(path, table, error))
        items_ = std::move(table);
    else
        log().error("Audio: " + error);
}

void Audio::addItem(AudioItem item) {
    // Loading first keeps a later lookup from replacing the table, and this item with it. An item
    // added under a name from the file takes that one's place.
    loadDefaultOnce();
    std::string name = item.name;
    items_.insert_or_assign(std::move(name), std::move(item));
}

const AudioItem* Audio::item(const std::string& name) const {
    loadDefaultOnce();
    // The pointer handed out leads into the table, so it must not be kept across loadItems or
    // reset.
    auto it = items_.find(name);
    return it == items_.end() ? nullptr : &it->second;
}

namespace {
const AudioItem* known(const Audio& audio, const std::string& name) {
    const AudioItem* item = audio.item(name);
    // insert reports true only for a new name, which limits each name to one warning until reset.
    if (!item && warnedNames().insert(name).second)
        log().warning("Audio: no item named \"" + name + "\"");
    return item;
}
}  // namespace

void Audio::play(const std::string& name, float volume, float delay, float startTime) {
    if (const AudioItem* item = known(*this, name)) backend_->play(*item, volume, delay, startTime);
}

void Audio::playMusic(const std::string& name, float crossFadeSeconds, float volume, float delay,
                      float startTime) {
    const AudioItem* item = known(*this, name);
    if (!item) return;
    // A duck lasts until music is next started or stopped this way; lifting it here lets the new
    // track begin at full gain. An unknown name has already returned, so the current track and its
    // duck stay.
    if (musicGain_ < 1.0f) duckMusic(1.0f);
    backend_->playMusic(*item, std::max(0.0f, crossFadeSeconds), volume, delay, startTime);
    music_ = name;
}

bool Audio::isPlaying(const std::string& name) const {
    return backend_->isPlaying(name);
}

std::string Audio::currentMusic() const {
    // A remembered name is not enough, since the backend may no longer be playing the track.
    return !music_.empty() && backend_->isPlaying(music_) ? music_ : std::string();
}

void Audio::stopMusic(float fadeOutSeconds) {
    if (music_.empty()) return;
    backend_->stop(music_, std::max(0.0f, fadeOutSeconds));
    music_.clear();
    if (musicGain_ < 1.0f) duckMusic(1.0f);
}

void Audio::duckMusic(float gain) {
    musicGain_ = clamp01(gain);
    backend_->setMusicGain(musicGain_);
}

void Audio::stop(const std::string& name, float fadeOutSeconds) {
    backend_->stop(name, std::max(0.0f, fadeOutSeconds));
    if (name == music_) music_.clear();
}

void Audio::stopAll() {
    backend_->stopAll();
    music_.clear();
}

void Audio::setCategoryVolume(const std::string& category, float volume) {
    // Values are stored clamped, so 1.5 reads back as 1; a category never set reads as 1 too.
    const float v = clamp01(volume);
    categoryVolumes_[category] = v;
    backend_->setCategoryVolume(category, v);
}

float Audio::categoryVolume(const std::string& category) const {
    auto it = categoryVolumes_.find(category);
    return it == categoryVolumes_.end() ? 1.0f : it->second;
}

void Audio::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Without a backend every call would have nowhere to go; keep a recorder instead.
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingAudioBackend>();
    // The new backend has not been asked to play anything through here, so no track is current.
    music_.clear();
}

RecordingAudioBackend* Audio::recorder() {
    return dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

void Audio::reset() {
    items_.clear();
    // With loaded_ false, the next lookup reads the default file again.
    loaded_ = false;
    categoryVolumes_.clear();
    music_.clear();
    musicGain_ = 1.0f;
    backend_ = std::make_unique<RecordingAudioBackend>();
    warnedNames().clear();
}

Audio& audio() {
    static Audio instance;
    return instance;
}

static ResetHook audioReset([] { audio().reset(); });

}  // namespace engine
