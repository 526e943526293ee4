/*
 * Reads recipes for effects and tunes from JSON and computes their samples as mono floats. Loading
 * goes through read, which has Reader check each value and fills temporary tables that replace the
 * old ones only when the whole document is good. The synthesize functions then walk the tones, or
 * the voices and their notes, and give each pitch its own Oscillator and Glide, shape it with
 * envelopeAt and add it to one shared buffer, which normalize turns down at the end. They do not
 * check ranges themselves and count on Reader's limits, such as a tempo of at least 20.
 */
#include "backend/sdl/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/scene/DataReader.h"

namespace backend {

namespace {

using nlohmann::json;

constexpr float kTwoPi = 6.2831855f;

using engine::data::Value;

// Every read stops at the first fault, which the document keeps with its path.
struct Reader {
    static bool number(const Value& v, float lo, float hi, float& out) {
        if (!v.json().is_number())
            return v.fail(std::string("expected a number, found ") +
                          engine::data::kindOf(v.json()));
        const double d = v.json().get<double>();
        // Written as a negated range so that a value which compares false with everything, NaN, is
        // refused too. out is written only after the check has passed.
        if (!(d >= lo && d <= hi)) {
            std::ostringstream s;
            s << "expected a number from " << lo << " to " << hi;
            return v.fail(s.str());
        }
        out = static_cast<float>(d);
        return true;
    }

    static bool wave(const Value& v, Wave& out) {
        static const std::map<std::string, Wave> names = {{"sine", Wave::Sine},
                                                          {"square", Wave::Square},
                                                          {"triangle", Wave::Triangle},
                                                          {"saw", Wave::Saw},
                                                          {"noise", Wave::Noise}};
        if (v.json().is_string()) {
            auto it = names.find(v.json().get<std::string>());
            if (it != names.end()) {
                out = it->second;
                return true;
            }
        }
        return v.fail("expected one of sine, square, triangle, saw, noise");
    }

    // The keys every envelope-carrying object shares. True when the key was one of them.
    static bool envelopeKey(const std::string& key, const Value& value, Envelope& env, bool& ok) {
        // The result says whether the key belongs here, ok whether its value was good. An attack
        // of 20 gives true with ok false, so the caller stops on the range fault instead of going
        // on to report an unknown key.
        ok = true;
        if (key == "attack")
            ok = number(value, 0.0f, 10.0f, env.attack);
        else if (key == "decay")
            ok = number(value, 0.0f, 10.0f, env.decay);
        else if (key == "sustain")
            ok = number(value, 0.0f, 1.0f, env.sustain);
        else if (key == "release")
            ok = number(value, 0.0f, 10.0f, env.release);
        else
            return false;
        return true;
    }

    static bool tone(const Value& v, Tone& t) {
        bool hasTo = false;
        bool ok = v.eachMember([&](const std::string& key, const Value& value) {
            bool fine = true;
            if (envelopeKey(key, value, t.envelope, fine)) return fine;
            if (key == "wave") return wave(value, t.wave);
            if (key == "from") return number(value, 0.0f, 20000.0f, t.from);
            // The comma notes that the key was present and then returns the result of the read.
            if (key == "to") return hasTo = true, number(value, 0.0f, 20000.0f, t.to);
            if (key == "start") return number(value, 0.0f, 60.0f, t.start);
            if (key == "length") return number(value, 0.001f, 60.0f, t.length);
            if (key == "volume") return number(value, 0.0f, 1.0f, t.volume);
            if (key == "noise") return number(value, 0.0f, 1.0f, t.noise);
            if (key == "duty") return number(value, 0.01f, 0.99f, t.duty);
            if (key == "vibrato") {
                if (!value.isArray() || value.size() != 2)
                    return value.fail("expected [rate in Hz, depth as a share of the pitch]");
                return number(value[0], 0.0f, 100.0f, t.vibratoHz) &&
                       number(value[1], 0.0f, 1.0f, t.vibratoDepth);
            }
            return value.fail("unknown key");
        });
        if (!ok) return false;
        // Settled after the whole object is read, so the order of the keys does not matter. A tone
        // with only "from" at 440 stays at 440 throughout.
        if (!hasTo) t.to = t.from;
        return true;
    }

    // Splits the string at white space; each token is R or pitches joined by '+', with an optional
    // ':' and beats. "C4+E4+G4:2" becomes one note of three frequencies lasting 2 beats, and "R:2"
    // a note without pitches that only takes up time.
    static bool notes(const Value& v, std::vector<Note>& out) {
        if (!v.json().is_string()) return v.fail("expected a string of notes");
        std::istringstream in(v.json().get<std::string>());
        std::string token;
        for (int index = 0; in >> token; ++index) {
            Note note;
            std::string pitches = token;
            const std::string which = "note " + std::to_string(index + 1) + " \"" + token + "\": ";
            const auto colon = token.find(':');
            if (colon != std::string::npos) {
                pitches = token.substr(0, colon);
                const std::string beats = token.substr(colon + 1);
                char* end = nullptr;
                const double b = std::strtod(beats.c_str(), &end);
                // strtod stops at the first character it cannot use, so "2x" leaves end on the x
                // and is refused. Empty text needs its own test, because there end already sits on
                // the terminator.
                if (beats.empty() || *end != '\0' || !(b > 0.0 && b <= 64.0))
                    return v.fail(which + "the beats after ':' must be a number above 0");
                note.beats = static_cast<float>(b);
            }
            if (pitches != "R") {
                std::size_t from = 0;
                // The equals sign lets a trailing '+' through to one more round: "C4+" yields an
                // empty second name, which noteFrequency refuses, so the slip is reported and not
                // swallowed.
                while (from <= pitches.size()) {
                    const auto plus = pitches.find('+', from);
                    const std::string name = pitches.substr(
                        from, plus == std::string::npos ? std::string::npos : plus - from);
                    float hz = 0.0f;
                    if (!noteFrequency(name, hz))
                        return v.fail(which + "\"" + name +
                                      "\" is not a note such as C4, F#3 or Bb2 (R rests)");
                    note.pitches.push_back(hz);
                    if (plus == std::string::npos) break;
                    from = plus + 1;
                }
            }
            out.push_back(std::move(note));
        }
        if (out.empty()) return v.fail("a voice needs at least one note");
        return true;
    }

    // Only "notes" is required; any other key left out keeps the value the Voice was created with.
    static bool voice(const Value& v, Voice& out) {
        bool hasNotes = false;
        bool ok = v.eachMember([&](const std::string& key, const Value& value) {
            bool fine = true;
            if (envelopeKey(key, value, out.envelope, fine)) return fine;
            if (key == "wave") return wave(value, out.wave);
            if (key == "volume") return number(value, 0.0f, 1.0f, out.volume);
            if (key == "duty") return number(value, 0.01f, 0.99f, out.duty);
            if (key == "glide") return number(value, 0.01f, 100.0f, out.glide);
            if (key == "noise") return number(value, 0.0f, 1.0f, out.noise);
            if (key == "notes") return hasNotes = true, notes(value, out.notes);
            return value.fail("unknown key");
        });
        if (!ok) return false;
        // The missing member has no Value of its own to carry the fault, so its path is put
        // together by hand.
        if (!hasNotes) return v.document().fail(v.path() + "/notes", "a voice needs notes");
        return true;
    }

    static bool sound(const Value& v, SoundRecipe& r) {
        if (!v.expectObject("expected an object with \"tones\"") || !v.onlyKeys({"tones"}))
            return false;
        if (!v.has("tones") || !v["tones"].isArray() || v["tones"].size() == 0)
            return v.document().fail(v.path() + "/tones", "expected a non-empty array of tones");
        return v["tones"].eachElement([&](std::size_t, const Value& e) {
            Tone t;
            // A tone is added only once it has been read in full; a bad one ends the walk.
            if (!tone(e, t)) return false;
            r.tones.push_back(t);
            return true;
        });
    }

    static bool tune(const Value& v, TuneRecipe& r) {
        if (!v.expectObject("expected an object with \"tempo\" and \"voices\"")) return false;
        bool hasVoices = false;
        bool ok = v.eachMember([&](const std::string& key, const Value& value) {
            if (key == "tempo") return number(value, 20.0f, 400.0f, r.tempo);
            if (key != "voices") return value.fail("unknown key");
            if (!value.expectArray(1, "expected a non-empty array of voices")) return false;
            hasVoices = true;
            return value.eachElement([&](std::size_t, const Value& e) {
                Voice voiceRead;
                if (!voice(e, voiceRead)) return false;
                r.voices.push_back(std::move(voiceRead));
                return true;
            });
        });
        if (!ok) return false;
        if (!hasVoices) return v.document().fail(v.path() + "/voices", "a tune needs voices");
        return true;
    }
};

// A small generator of our own, so a recipe always sounds the same.
struct Noise {
    // Must not start at zero: the shifts and xors turn zero into zero, and next would return -1
    // for ever.
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Spreads the 32-bit range over -1 to 1; a state of 2147483648 comes out as 0.
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Attack, decay and sustain while the gate is open, then a linear release from where it was.
float envelopeAt(float t, float gate, const Envelope& e) {
    // The level s seconds in. With attack 0.1, decay 0.2 and sustain 0.5 it is 0.5 at 0.05 s, 0.75
    // at 0.2 s and 0.5 from 0.3 s on. An attack or decay of 0 fails its comparison, so it is
    // skipped and not divided by.
    auto held = [&e](float s) {
        if (s < e.attack) return s / e.attack;
        if (s < e.attack + e.decay) return 1.0f - (1.0f - e.sustain) * (s - e.attack) / e.decay;
        return e.sustain;
    };
    if (t < gate) return held(t);
    if (e.release <= 0.0f) return 0.0f;
    // Starting from the level at the gate avoids a jump when the note ends during its attack or
    // decay. In the example above, a gate of 0.2 and a release of 0.4 give 0.375 at 0.4 s.
    return held(gate) * std::max(0.0f, 1.0f - (t - gate) / e.release);
}

// Keeps its phase, counted in cycles from 0 up to 1, between samples, so the pitch may change at
// every call without a break in the wave. Each sounding pitch therefore needs an Oscillator of its
// own.
struct Oscillator {
    Wave wave;
    float duty;
    float noiseShare;
    Noise noise;
    float phase = 0.0f;
    float held = 0.0f;

    float sample(float hz, int sampleRate) {
        const float previous = phase;
        phase += hz / static_cast<float>(sampleRate);
        phase -= std::floor(phase);
        float v = 0.0f;
        switch (wave) {
            case Wave::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case Wave::Square:
                v = phase < duty ? 1.0f : -1.0f;
                break;
            case Wave::Triangle:
                // Starts at 1 for phase 0, falls to -1 at 0.5 and climbs back.
                v = 4.0f * std::fabs(phase - 0.5f) - 1.0f;
                break;
            case Wave::Saw:
                v = 2.0f * phase - 1.0f;
                break;
            case Wave::Noise:
                // A new value each cycle (white noise at pitch 0).
                if (phase < previous || hz <= 0.0f) held = noise.next();
                // A phase lower than the one before marks a new cycle. At 441 Hz and 44100 samples
                // a second a value stays for about 100 samples, so the pitch sets how coarse the
                // noise is.
                v = held;
                break;
        }
        // A cross-fade, not a sum, so the level stays within -1 to 1. A share of 0.25 keeps three
        // quarters of the wave.
        if (noiseShare > 0.0f) v = v * (1.0f - noiseShare) + noise.next() * noiseShare;
        return v;
    }
};

// A pitch that moves from one frequency to another over a number of samples: exponentially when
// both are audible (a constant ratio per sample, so no pow() per sample), linearly otherwise.
struct Glide {
    float hz;
    float ratio = 1.0f;
    float step = 0.0f;
    Glide(float from, float to, std::size_t samples) : hz(from) {
        // Leaves ratio at 1 and step at 0, a steady pitch, and keeps a count of zero out of the
        // divisions below.
        if (samples == 0 || from == to) return;
        if (from > 0.0f && to > 0.0f)
            ratio = static_cast<float>(
                std::pow(static_cast<double>(to / from), 1.0 / static_cast<double>(samples)));
        else
            step = (to - from) / static_cast<float>(samples);
    }
    float next() {
        const float now = hz;
        // Either ratio is 1 or step is 0, so one formula serves both kinds. From 220 to 880 over 2
        // samples the ratio is 2: the calls return 220 and 440, and hz is left at 880.
        hz = hz * ratio + step;
        return now;
    }
};

// Only turns down: a peak of 1.96 halves every sample, while anything at or below 0.98, silence
// included, keeps its level.
void normalize(std::vector<float>& samples) {
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    if (peak > 0.98f)
        for (float& s : samples) s *= 0.98f / peak;
}

}  // namespace

// Accepts a capital letter A to G, an optional # or b, and one octave digit from 0 to 8. hz is
// left alone when the name is refused.
bool noteFrequency(const std::string& name, float& hz) {
    static const int semitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
    int note = semitone[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#')
        note += 1, ++i;
    else if (name[i] == 'b')
        note -= 1, ++i;
    // Exactly one character must be left. The length is compared first, so "C#" is refused before
    // anything past its end is looked at.
    if (i + 1 != name.size() || name[i] < '0' || name[i] > '8') return false;
    const int octave = name[i] - '0';
    // Semitones away from A4, which is 9 above C4. C4 gives -9, about 261.6 Hz; Cb4 gives -10,
    // which is B3, so a flat or sharp may cross the octave without special care.
    const int fromA4 = (octave - 4) * 12 + note - 9;
    hz = 440.0f * std::pow(2.0f, static_cast<float>(fromA4) / 12.0f);
    return true;
}

// Voices play side by side, so the longest one sets the length: voices of 4 and 6 beats make a
// tune of 6.
float TuneRecipe::beats() const {
    float longest = 0.0f;
    for (const Voice& v : voices) {
        float sum = 0.0f;
        for (const Note& n : v.notes) sum += n.beats;
        longest = std::max(longest, sum);
    }
    return longest;
}

bool SoundRecipes::load(const std::string& path, std::string& error) {
    engine::data::Document doc;
    // read runs only if the file opened and parsed; error is written only on failure.
    return (doc.open(path) && read(doc)) || (error = doc.error(), false);
}

bool SoundRecipes::loadText(const std::string& text, const std::string& sourceName,
                            std::string& error) {
    engine::data::Document doc(sourceName);
    return (doc.parse(text) && read(doc)) || (error = doc.error(), false);
}

// Both tables are built aside and moved in at the end, so a faulty document leaves the recipes
// loaded earlier as they were.
bool SoundRecipes::read(engine::data::Document& doc) {
    std::map<std::string, SoundRecipe> sounds;
    std::map<std::string, TuneRecipe> tunes;
    const Value root = doc.root();
    if (!root.expectObject("expected an object with \"sounds\" and \"tunes\"")) return false;
    bool ok = root.eachMember([&](const std::string& key, const Value& table) {
        if (key != "sounds" && key != "tunes") return table.fail("unknown key");
        if (!table.expectObject("expected an object keyed by item name")) return false;
        return table.eachMember([&](const std::string& name, const Value& recipe) {
            // Effects and tunes share one set of names, so both maps are searched whichever table
            // is being read.
            if (sounds.count(name) || tunes.count(name))
                return recipe.fail("\"" + name + "\" has a sound and a tune");
            if (key == "sounds") {
                SoundRecipe s;
                if (!Reader::sound(recipe, s)) return false;
                sounds.emplace(name, std::move(s));
            } else {
                TuneRecipe t;
                if (!Reader::tune(recipe, t)) return false;
                tunes.emplace(name, std::move(t));
            }
            return true;
        });
    });
    if (!ok) return false;
    sounds_ = std::move(sounds);
    tunes_ = std::move(tunes);
    return true;
}

// The pointer leads into the table and holds only until the next successful load, which replaces
// the entries. The same goes for tune.
const SoundRecipe* SoundRecipes::sound(const std::string& name) const {
    auto it = sounds_.find(name);
    return it == sounds_.end() ? nullptr : &it->second;
}

const TuneRecipe* SoundRecipes::tune(const std::string& name) const {
    auto it = tunes_.find(name);
    return it == tunes_.end() ? nullptr : &it->second;
}

std::vector<float> synthesize(const SoundRecipe& recipe, int sampleRate) {
    const float rate = static_cast<float>(sampleRate);
    float end = 0.0f;
    for (const Tone& t : recipe.tones) end = std::max(end, t.start + t.length);
    std::vector<float> out(static_cast<std::size_t>(std::ceil(end * rate)), 0.0f);
    // A fixed start and a fixed step per tone give each tone its own noise, yet the same samples
    // on every run.
    std::uint32_t seed = 0x9E3779B9u;
    for (const Tone& t : recipe.tones) {
        Oscillator osc{t.wave, t.duty, t.noise, Noise{seed += 0x6D2B79F5u}};
        const auto first = static_cast<std::size_t>(t.start * rate);
        const auto count = static_cast<std::size_t>(t.length * rate);
        // An effect's release lies inside its length: 0.5 s with a release of 0.2 closes the gate
        // at 0.3. A release longer than the tone puts the gate at 0, and the fade then starts from
        // the level at time zero.
        const float gate = std::max(0.0f, t.length - t.envelope.release);
        Glide glide(t.from, t.to, count);
        // Start, length and buffer size are rounded separately, so the second test keeps the last
        // sample inside the buffer.
        for (std::size_t i = 0; i < count && first + i < out.size(); ++i) {
            const float time = static_cast<float>(i) / rate;
            float hz = glide.next();
            // Bends only this sample's copy of the pitch, so the glide is not disturbed. A depth
            // of 0.05 at 440 Hz swings between 418 and 462.
            if (t.vibratoHz > 0.0f)
                hz *= 1.0f + t.vibratoDepth * std::sin(kTwoPi * t.vibratoHz * time);
            out[first + i] +=
                osc.sample(hz, sampleRate) * t.volume * envelopeAt(time, gate, t.envelope);
        }
    }
    normalize(out);
    return out;
}

std::vector<float> synthesize(const TuneRecipe& recipe, int sampleRate, bool loop) {
    const float rate = static_cast<float>(sampleRate);
    const float beatSeconds = 60.0f / recipe.tempo;
    const auto loopLength =
        static_cast<std::size_t>(std::ceil(recipe.beats() * beatSeconds * rate));
    float longestRelease = 0.0f;
    for (const Voice& v : recipe.voices)
        longestRelease = std::max(longestRelease, v.envelope.release);
    // A single pass gets room for the longest release after the last beat. A loop must be exactly
    // its beats long, or there would be a gap at each repeat.
    const std::size_t total =
        loop ? loopLength : loopLength + static_cast<std::size_t>(std::ceil(longestRelease * rate));
    // At least one sample, so that the modulo below cannot divide by zero.
    std::vector<float> out(std::max<std::size_t>(total, 1), 0.0f);
    std::uint32_t seed = 0x2545F491u;
    for (const Voice& v : recipe.voices) {
        float beat = 0.0f;
        for (const Note& n : v.notes) {
            const float gate = n.beats * beatSeconds;
            // Here the release comes after the note's beats and sounds over the next note, unlike
            // in an effect, where it is part of the length.
            const float length = gate + v.envelope.release;
            // Worked out from the beats so far, not by adding up sample counts, so rounding does
            // not build up and voices stay in step.
            const auto first = static_cast<std::size_t>(beat * beatSeconds * rate);
            const auto count = static_cast<std::size_t>(length * rate);
            const auto gateSamples = static_cast<std::size_t>(gate * rate);
            for (float pitch : n.pitches) {
                Oscillator osc{v.wave, v.duty, v.noise, Noise{seed += 0x6D2B79F5u}};
                // Shares the volume out so that a chord is about as loud as a single note: four
                // pitches at 0.8 get 0.4 each.
                const float volume = v.volume / std::sqrt(static_cast<float>(n.pitches.size()));
                Glide glide(pitch, pitch * v.glide, gateSamples);
                for (std::size_t i = 0; i < count; ++i) {
                    std::size_t at = first + i;
                    if (at >= out.size()) {
                        if (!loop) break;
                        // In a loop, what rings past the end is added at the beginning, where the
                        // next pass will play it. A modulo is used because a 10 s release can go
                        // round a 2 s loop several times.
                        at %= out.size();
                    }
                    const float time = static_cast<float>(i) / rate;
                    // The glide ends with the gate; during the release the pitch stays where it
                    // arrived. A note at 440 with a glide of 0.5 fades out at 220.
                    const float hz = i < gateSamples ? glide.next() : glide.hz;
                    out[at] +=
                        osc.sample(hz, sampleRate) * volume * envelopeAt(time, gate, v.envelope);
                }
            }
            // Rests come through here as well, which is how they delay the notes after them.
            beat += n.beats;
        }
    }
    normalize(out);
    return out;
}

}  // namespace backend
