/*
 * Evaluates a curve through keys and converts it from and to JSON. Reading takes the keys one at a
 * time, checks that their times increase, and then gives slopes to the keys that came without any;
 * only then is the curve built. evaluate() finds the two keys around t and blends their values and
 * slopes. It relies on ascending times, which the JSON path enforces but the constructor does not.
 * Infinite slopes mark steps and survive the way through JSON as "inf".
 */
#include "platform/animation/KeyedCurve.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/scene/JsonFields.h"

namespace engine {

KeyedCurve::KeyedCurve() : keys_{{0.0f, 0.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f, 1.0f}} {}

// Takes the keys as they come, so the caller must supply them in ascending time.
KeyedCurve::KeyedCurve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {}

KeyedCurve KeyedCurve::linear(float t0, float v0, float t1, float v1) {
    // Equal times would divide by zero, so the slope is then 0. From (0, 0) to (2, 4) it is 2.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return KeyedCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

KeyedCurve KeyedCurve::constant(float value) {
    return KeyedCurve({{0.0f, value, 0.0f, 0.0f}});
}

// Outside the keys the first or last value holds, and a curve without keys is 0 everywhere. The
// two early returns also guarantee that the search below stops at a key, because t lies before the
// last one.
float KeyedCurve::evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (!(t > keys_.front().time)) return keys_.front().value;  // also NaN
    if (t >= keys_.back().time) return keys_.back().value;
    std::size_t i = 1;
    while (keys_[i].time < t) ++i;
    const CurveKey& a = keys_[i - 1];
    const CurveKey& b = keys_[i];
    const float dt = b.time - a.time;
    if (!(dt > 0.0f)) return b.value;
    // An infinite slope holds the value until the next key (a step).
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    // Position between the two keys, 0 to 1. The slopes are per unit of time, so they are scaled
    // by dt to match s. With keys (0, 0) and (2, 4) of slope 2, t = 1 gives s = 0.5 and 0 + 0.5 +
    // 2 - 0.5 = 2, on the straight line.
    const float s = (t - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent +
           (-2 * s3 + 3 * s2) * b.value + (s3 - s2) * dt * b.inTangent;
}

namespace {
bool finiteNumber(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Compared as a double, before narrowing: 1e39 is a finite double but does not fit a float.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}
// A slope may also be "inf" (a step) in the JSON.
bool slope(const nlohmann::json& j, float& out) {
    if (j.is_string() && j.get<std::string>() == "inf") {
        out = std::numeric_limits<float>::infinity();
        return true;
    }
    return finiteNumber(j, out);
}
// Appends "/" and a segment: GCC 12 warns falsely of overlap on "/" + string.
void below(std::string& where, const std::string& segment) {
    where += '/';
    where += segment;
}

// [time, value] or [time, value, in, out]; given: whether the slopes were.
bool arrayKey(const nlohmann::json& k, CurveKey& key, bool& given, std::string& where,
              std::string& error) {
    if (k.size() != 2 && k.size() != 4) {
        error = "expected [time, value] or [time, value, in, out]";
        return false;
    }
    // In the order of the JSON array. The first two must be finite numbers, while the slopes may
    // also be "inf".
    float* slot[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
    for (std::size_t n = 0; n < k.size(); ++n) {
        if (!(n < 2 ? finiteNumber(k[n], *slot[n]) : slope(k[n], *slot[n]))) {
            below(where, std::to_string(n));
            error = "expected a number";
            return false;
        }
    }
    given = k.size() == 4;
    return true;
}

// { "time", "value", "inTangent", "outTangent" }, the slopes optional.
bool objectKey(const nlohmann::json& k, CurveKey& key, bool& given, std::string& where,
               std::string& error) {
    const char* names[] = {"time", "value", "inTangent", "outTangent"};
    float* slot[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
    // Unknown members are refused first, so a misspelt slope is reported instead of being silently
    // left out.
    for (const auto& [name, _] : k.items()) {
        bool known = false;
        for (const char* n : names) known = known || name == n;
        if (!known) {
            below(where, jsonPointerSegment(name));
            error = "unknown key of a curve key";
            return false;
        }
    }
    for (int n = 0; n < 4; ++n) {
        auto it = k.find(names[n]);
        if (it == k.end()) {
            if (n >= 2) continue;
            error = "missing \"";
            error += names[n];
            error += '"';
            return false;
        }
        if (!(n < 2 ? finiteNumber(*it, *slot[n]) : slope(*it, *slot[n]))) {
            below(where, names[n]);
            error = "expected a number";
            return false;
        }
    }
    // One slope is enough to count as given. The other then stays at 0 and is not derived from the
    // neighbours.
    given = k.contains("inTangent") || k.contains("outTangent");
    return true;
}

// Keys without slopes join their neighbours in straight lines.
void joinInStraightLines(std::vector<CurveKey>& keys, const std::vector<bool>& given) {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (given[i]) continue;
        auto to = [&](std::size_t a, std::size_t b) {
            return (keys[b].value - keys[a].value) / (keys[b].time - keys[a].time);
        };
        keys[i].inTangent = i > 0 ? to(i - 1, i) : (i + 1 < keys.size() ? to(i, i + 1) : 0.0f);
        keys[i].outTangent = i + 1 < keys.size() ? to(i, i + 1) : keys[i].inTangent;
    }
}

}  // namespace

// Stops at the first fault and leaves out untouched then, since it is assigned only at the end.
// The pointer in where is rebuilt for each key and extended by the helpers: a bad time in the
// third key gives "/2/0".
bool KeyedCurve::fromJson(const nlohmann::json& j, KeyedCurve& out, std::string& where,
                          std::string& error) {
    where.clear();
    if (!j.is_array() || j.empty()) {
        error = "expected an array of keys [time, value] or [time, value, in, out]";
        return false;
    }
    std::vector<CurveKey> keys(j.size());
    std::vector<bool> given(j.size(), false);
    for (std::size_t i = 0; i < j.size(); ++i) {
        where.clear();
        below(where, std::to_string(i));
        bool slopes = false;
        if (j[i].is_array()) {
            if (!arrayKey(j[i], keys[i], slopes, where, error)) return false;
        } else if (j[i].is_object()) {
            if (!objectKey(j[i], keys[i], slopes, where, error)) return false;
        } else {
            error = "expected a key [time, value]";
            return false;
        }
        given[i] = slopes;
        // Equal times are refused as well. A jump is written with an "inf" slope instead of two
        // keys at one time.
        if (i > 0 && !(keys[i].time > keys[i - 1].time)) {
            error = "key times must increase";
            return false;
        }
    }
    joinInStraightLines(keys, given);
    where.clear();
    out = KeyedCurve(std::move(keys));
    return true;
}

nlohmann::json KeyedCurve::toJson() const {
    nlohmann::json out = nlohmann::json::array();
    // JSON has no literal for infinity, so a slope that is not finite is written as the string
    // that slope() reads back.
    auto num = [](float v) -> nlohmann::json {
        return std::isfinite(v) ? jsonNumber(v) : nlohmann::json("inf");
    };
    // Writes the four-element form with both slopes, so reading it back derives nothing from the
    // neighbours.
    for (const CurveKey& k : keys_)
        out.push_back(
            {jsonNumber(k.time), jsonNumber(k.value), num(k.inTangent), num(k.outTangent)});
    return out;
}

}  // namespace engine
