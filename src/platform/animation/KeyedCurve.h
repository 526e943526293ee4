#pragma once
// A curve through keys: each key a time, a value and the slopes with which the curve arrives and
// leaves (cubic Hermite between keys). Before the first key and after the last the curve holds
// their values. A curve made without keys is the identity on [0, 1]. Animation clips and the
// tweeners' custom curves use it.
//
// JSON: an array of keys, each [time, value] (slopes made to join the neighbours in straight
// lines), [time, value, inSlope, outSlope], or { "time", "value", "inTangent", "outTangent" }.
// Times must increase.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace engine {

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving it
    bool operator==(const CurveKey&) const = default;
};

class KeyedCurve {
  public:
    KeyedCurve();  // (0, 0) to (1, 1), slope 1
    explicit KeyedCurve(std::vector<CurveKey> keys);
    static KeyedCurve linear(float t0, float v0, float t1, float v1);
    static KeyedCurve constant(float value);

    float evaluate(float t) const;
    const std::vector<CurveKey>& keys() const { return keys_; }
    float startTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
    float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    bool operator==(const KeyedCurve&) const = default;

    // False with what is wrong and the JSON pointer below j where (e.g. "/2/0").
    static bool fromJson(const nlohmann::json& j, KeyedCurve& out, std::string& where,
                         std::string& error);
    nlohmann::json toJson() const;

  private:
    std::vector<CurveKey> keys_;
};

}  // namespace engine
