#pragma once
// Sounds made from short recipes instead of recordings (data/audio_recipes.json):
//
//   { "sounds": { "jump": { "tones": [ TONE, ... ] }, ... },
//     "tunes":  { "MenuMusic": { "tempo": 120, "voices": [ VOICE, ... ] }, ... } }
//
// TONE:  { "wave": "square", "from": 300, "to": 900, "start": 0, "length": 0.2,
//          "attack": 0.01, "decay": 0.05, "sustain": 0.5, "release": 0.05,
//          "volume": 0.5, "noise": 0.1, "duty": 0.5, "vibrato": [hz, depth] }
//   The pitch glides exponentially from "from" to "to" Hz over the tone; "noise" mixes white
//   noise into the wave; "start" delays the tone within the sound.
// VOICE: { "wave": "triangle", "volume": 0.3, "attack": .., "decay": .., "sustain": ..,
//          "release": .., "duty": .., "glide": 1, "noise": 0,
//          "notes": "C4 E4 G4:2 R:0.5 C4+E4+G4:4" }
//   A note is a pitch (C..B, # or b, octave) or several joined by "+", or R for a rest, with an
//   optional ":beats" (default 1). "glide" is the ratio the pitch reaches by the note's end
//   (below 1 for a falling kick drum).
// Waves: sine, square, triangle, saw, noise (noise is sampled and held at the pitch, so a
// falling pitch rumbles).
#include <map>
#include <string>
#include <vector>

namespace engine::data {
class Document;
}

namespace backend {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    float attack = 0.005f;  // seconds
    float decay = 0.05f;
    float sustain = 0.7f;  // level 0..1
    float release = 0.05f;
};

struct Tone {
    Wave wave = Wave::Square;
    float from = 440.0f;  // Hz
    float to = 440.0f;
    float start = 0.0f;   // seconds into the sound
    float length = 0.2f;  // seconds, release included
    Envelope envelope;
    float volume = 0.5f;
    float noise = 0.0f;  // share of white noise, 0..1
    float duty = 0.5f;   // square waves
    float vibratoHz = 0.0f;
    float vibratoDepth = 0.0f;  // share of the pitch
};

struct SoundRecipe {
    std::vector<Tone> tones;
};

struct Note {
    std::vector<float> pitches;  // Hz; empty for a rest
    float beats = 1.0f;
};

struct Voice {
    Wave wave = Wave::Square;
    float volume = 0.3f;
    Envelope envelope;
    float duty = 0.5f;
    float glide = 1.0f;
    float noise = 0.0f;
    std::vector<Note> notes;
};

struct TuneRecipe {
    float tempo = 120.0f;  // beats per minute
    std::vector<Voice> voices;
    float beats() const;  // the longest voice
};

class SoundRecipes {
  public:
    // Replaces the recipes with the file's. False with the file and the JSON path of the first
    // fault, in which case nothing changes.
    bool load(const std::string& path, std::string& error);
    bool loadText(const std::string& text, const std::string& sourceName, std::string& error);

    const SoundRecipe* sound(const std::string& name) const;
    const TuneRecipe* tune(const std::string& name) const;
    const std::map<std::string, SoundRecipe>& sounds() const { return sounds_; }
    const std::map<std::string, TuneRecipe>& tunes() const { return tunes_; }

  private:
    bool read(engine::data::Document& doc);
    std::map<std::string, SoundRecipe> sounds_;
    std::map<std::string, TuneRecipe> tunes_;
};

// Frequency of a note name such as "A4" (440 Hz), "C#5" or "Eb3"; false when it is not one.
bool noteFrequency(const std::string& name, float& hz);

// Mono samples in -1..1. A looping tune wraps the tails of its last notes round to its start, so
// that the loop has no seam.
std::vector<float> synthesize(const SoundRecipe& recipe, int sampleRate);
std::vector<float> synthesize(const TuneRecipe& recipe, int sampleRate, bool loop);

}  // namespace backend
