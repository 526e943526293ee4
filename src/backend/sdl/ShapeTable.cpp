#include "backend/sdl/ShapeTable.h"
#include "platform/storage/Files.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace backend {

namespace {

using nlohmann::json;

constexpr const char* kJointNames[kJointCount] = {"hip",   "chest",  "head",  "kneeL",
                                                  "footL", "kneeR",  "footR", "elbowL",
                                                  "handL", "elbowR", "handR"};

struct Reader {
    const std::string& source;
    std::string& error;

    bool fail(const std::string& where, const std::string& what) {
        error = source + ": " + (where.empty() ? "/" : where) + ": " + what;
        return false;
    }

    bool number(const json& j, const std::string& where, float& out) {
        if (!j.is_number()) return fail(where, "expected a number");
        out = j.get<float>();
        return true;
    }

    bool positive(const json& j, const std::string& where, float& out) {
        if (!number(j, where, out)) return false;
        if (!(out > 0.0f)) return fail(where, "expected a number above 0");
        return true;
    }

    bool integer(const json& j, const std::string& where, int& out) {
        if (!j.is_number_integer()) return fail(where, "expected a whole number");
        out = j.get<int>();
        return true;
    }

    bool string(const json& j, const std::string& where, std::string& out) {
        if (!j.is_string()) return fail(where, "expected a string");
        out = j.get<std::string>();
        return true;
    }

    bool color(const json& j, const std::string& where, engine::Rgba& out) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            const bool shortForm = s.size() == 7;
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                auto channel = [&s](std::size_t i) {
                    return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
                };
                out = {channel(1), channel(3), channel(5), shortForm ? 1.0f : channel(7)};
                return true;
            }
        } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            float c[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i < j.size(); ++i) {
                if (!j[i].is_number() || j[i].get<float>() < 0.0f || j[i].get<float>() > 1.0f)
                    return fail(where + "/" + std::to_string(i), "expected a number from 0 to 1");
                c[i] = j[i].get<float>();
            }
            out = {c[0], c[1], c[2], c[3]};
            return true;
        }
        return fail(where, "expected a colour: \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
    }

    bool point(const json& j, const std::string& where, engine::Vec2& out) {
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return fail(where, "expected a point [x, y]");
        out = {j[0].get<float>(), j[1].get<float>()};
        return true;
    }

    bool points(const json& j, const std::string& where, std::size_t least,
                std::vector<engine::Vec2>& out) {
        if (!j.is_array() || j.size() < least)
            return fail(where, "expected at least " + std::to_string(least) + " points");
        for (std::size_t i = 0; i < j.size(); ++i) {
            engine::Vec2 p;
            if (!point(j[i], where + "/" + std::to_string(i), p)) return false;
            out.push_back(p);
        }
        return true;
    }

    bool numbers(const json& j, const std::string& where, std::size_t count, float* out) {
        if (!j.is_array() || j.size() != count)
            return fail(where, "expected " + std::to_string(count) + " numbers");
        for (std::size_t i = 0; i < count; ++i)
            if (!number(j[i], where + "/" + std::to_string(i), out[i])) return false;
        return true;
    }

    bool part(const json& j, const std::string& where, ShapePart& p) {
        if (!j.is_object()) return fail(where, "expected an object");
        int kinds = 0;
        for (const auto& [key, value] : j.items()) {
            const std::string at = where + "/" + key;
            bool ok = true;
            if (key == "polygon") {
                p.kind = ShapePart::Kind::Polygon, ++kinds;
                ok = points(value, at, 3, p.points);
            } else if (key == "line") {
                p.kind = ShapePart::Kind::Line, ++kinds;
                ok = points(value, at, 2, p.points);
            } else if (key == "circle") {
                p.kind = ShapePart::Kind::Circle, ++kinds;
                float v[3];
                ok = numbers(value, at, 3, v);
                p.centre = {v[0], v[1]};
                p.radii = {v[2], v[2]};
            } else if (key == "ellipse") {
                p.kind = ShapePart::Kind::Ellipse, ++kinds;
                float v[4];
                ok = numbers(value, at, 4, v);
                p.centre = {v[0], v[1]};
                p.radii = {v[2], v[3]};
            } else if (key == "color") {
                ok = color(value, at, p.color);
            } else if (key == "width") {
                ok = positive(value, at, p.width);
            } else if (key == "closed") {
                if (!value.is_boolean()) return fail(at, "expected true or false");
                p.closed = value.get<bool>();
            } else {
                return fail(at, "unknown key");
            }
            if (!ok) return false;
        }
        if (kinds != 1) return fail(where, "a part is one polygon, line, circle or ellipse");
        return true;
    }

    bool shape(const json& j, const std::string& where, Shape& s) {
        if (!j.is_object()) return fail(where, "expected an object with \"parts\" or \"figure\"");
        for (const auto& [key, value] : j.items()) {
            const std::string at = where + "/" + key;
            if (key == "figure") {
                if (!string(value, at, s.figure)) return false;
            } else if (key == "ghost") {
                if (!value.is_boolean()) return fail(at, "expected true or false");
                s.ghost = value.get<bool>();
            } else if (key == "states") {
                if (!nameMap(value, at, s.states)) return false;
            } else if (key == "grow") {
                float v[2];
                if (!numbers(value, at, 2, v)) return false;
                s.growFrom = v[0];
                s.growTo = v[1];
            } else if (key == "fade") {
                if (!number(value, at, s.fadeTo)) return false;
            } else if (key == "parts") {
                if (!value.is_array()) return fail(at, "expected an array of parts");
                for (std::size_t i = 0; i < value.size(); ++i) {
                    ShapePart p;
                    if (!part(value[i], at + "/" + std::to_string(i), p)) return false;
                    s.parts.push_back(std::move(p));
                }
            } else {
                return fail(at, "unknown key");
            }
        }
        if (s.parts.empty() && s.figure.empty())
            return fail(where, "a shape needs \"parts\" or a \"figure\"");
        return true;
    }

    bool ground(const json& j, const std::string& where, GroundStyle& g) {
        if (!j.is_object()) return fail(where, "expected { \"fill\", \"stroke\", \"depth\" }");
        for (const auto& [key, value] : j.items()) {
            const std::string at = where + "/" + key;
            if (key == "fill") {
                if (!color(value, at, g.fill)) return false;
            } else if (key == "stroke") {
                if (!color(value, at, g.stroke)) return false;
            } else if (key == "depth") {
                if (!positive(value, at, g.depth)) return false;
            } else {
                return fail(at, "unknown key");
            }
        }
        return true;
    }

    bool nameMap(const json& j, const std::string& where, std::map<std::string, std::string>& out) {
        if (!j.is_object()) return fail(where, "expected an object of names");
        for (const auto& [key, value] : j.items())
            if (!string(value, where + "/" + key, out[key])) return false;
        return true;
    }

    bool track(const json& j, const std::string& where, TrackStyle& t) {
        if (!j.is_object()) return fail(where, "expected an object");
        for (const auto& [key, value] : j.items()) {
            const std::string at = where + "/" + key;
            bool ok = true;
            if (key == "layer")
                ok = string(value, at, t.layer);
            else if (key == "order")
                ok = integer(value, at, t.order);
            else if (key == "strokeWidth")
                ok = positive(value, at, t.strokeWidth);
            else if (key == "groundDepth")
                ok = positive(value, at, t.groundDepth);
            else if (key == "defaultGround")
                ok = ground(value, at, t.defaultGround);
            else if (key == "obstacle") {
                if (!value.is_object()) return fail(at, "expected an object");
                for (const auto& [k, v] : value.items()) {
                    const std::string a = at + "/" + k;
                    if (k == "fill")
                        ok = color(v, a, t.obstacle.fill);
                    else if (k == "stroke")
                        ok = color(v, a, t.obstacle.stroke);
                    else if (k == "width")
                        ok = positive(v, a, t.obstacleWidth);
                    else
                        return fail(a, "unknown key");
                    if (!ok) return false;
                }
            } else if (key == "grounds") {
                if (!value.is_object()) return fail(at, "expected an object keyed by ground tag");
                for (const auto& [tag, style] : value.items())
                    if (!ground(style, at + "/" + tag, t.grounds[tag])) return false;
            } else if (key == "zones")
                ok = nameMap(value, at, t.zones);
            else
                return fail(at, "unknown key");
            if (!ok) return false;
        }
        return true;
    }

    bool frame(const json& j, const std::string& where, PoseFrame& f) {
        if (!j.is_object()) return fail(where, "expected an object of joints");
        std::array<bool, kJointCount> seen{};
        for (const auto& [key, value] : j.items()) {
            std::size_t i = 0;
            while (i < kJointCount && key != kJointNames[i]) ++i;
            if (i == kJointCount)
                return fail(where + "/" + key,
                            "unknown joint (hip, chest, head, kneeL, footL, kneeR, footR, "
                            "elbowL, handL, elbowR, handR)");
            if (!point(value, where + "/" + key, f[i])) return false;
            seen[i] = true;
        }
        for (std::size_t i = 0; i < kJointCount; ++i)
            if (!seen[i])
                return fail(where, std::string("the joint \"") + kJointNames[i] + "\" is missing");
        return true;
    }

    bool pose(const json& j, const std::string& where, FigurePose& p) {
        if (!j.is_object()) return fail(where, "expected an object with \"frames\"");
        for (const auto& [key, value] : j.items()) {
            const std::string at = where + "/" + key;
            if (key == "loop") {
                if (!value.is_boolean()) return fail(at, "expected true or false");
                p.loop = value.get<bool>();
            } else if (key == "spin") {
                if (!number(value, at, p.spin)) return false;
            } else if (key == "frames") {
                if (!value.is_array() || value.empty())
                    return fail(at, "expected at least one frame");
                for (std::size_t i = 0; i < value.size(); ++i) {
                    PoseFrame f{};
                    if (!frame(value[i], at + "/" + std::to_string(i), f)) return false;
                    p.frames.push_back(f);
                }
            } else {
                return fail(at, "unknown key");
            }
        }
        if (p.frames.empty()) return fail(where + "/frames", "a pose needs frames");
        return true;
    }

    bool figure(const json& j, const std::string& where, Figure& f) {
        if (!j.is_object()) return fail(where, "expected an object");
        for (const auto& [key, value] : j.items()) {
            const std::string at = where + "/" + key;
            bool ok = true;
            if (key == "limbWidth")
                ok = positive(value, at, f.limbWidth);
            else if (key == "headRadius")
                ok = positive(value, at, f.headRadius);
            else if (key == "body")
                ok = color(value, at, f.body);
            else if (key == "bands") {
                if (!value.is_array() || value.empty())
                    return fail(at, "expected a list of colours");
                f.bands.clear();
                for (std::size_t i = 0; i < value.size() && ok; ++i) {
                    engine::Rgba c;
                    ok = color(value[i], at + "/" + std::to_string(i), c);
                    f.bands.push_back(c);
                }
            } else if (key == "pivot")
                ok = point(value, at, f.pivot);
            else if (key == "ghost")
                ok = color(value, at, f.ghost);
            else if (key == "defaultPose")
                ok = string(value, at, f.defaultPose);
            else if (key == "aliases")
                ok = nameMap(value, at, f.aliases);
            else if (key == "poses") {
                if (!value.is_object()) return fail(at, "expected an object keyed by pose name");
                for (const auto& [name, p] : value.items())
                    if (!pose(p, at + "/" + name, f.poses[name])) return false;
            } else
                return fail(at, "unknown key");
            if (!ok) return false;
        }
        if (!f.poses.count(f.defaultPose))
            return fail(where + "/defaultPose", "must name one of the poses");
        for (const auto& [state, target] : f.aliases)
            if (!f.poses.count(target))
                return fail(where + "/aliases/" + state, "\"" + target + "\" is not a pose");
        return true;
    }
};

}  // namespace

const FigurePose* Figure::pose(const std::string& state) const {
    if (auto it = poses.find(state); it != poses.end()) return &it->second;
    if (auto a = aliases.find(state); a != aliases.end()) return &poses.at(a->second);
    return &poses.at(defaultPose);
}

PoseFrame Figure::sample(const FigurePose& pose, float normalizedTime) {
    const std::size_t n = pose.frames.size();
    if (n == 1) return pose.frames[0];
    float t =
        pose.loop ? normalizedTime - std::floor(normalizedTime) : engine::clamp01(normalizedTime);
    // A loop returns to its first frame; a single pass ends on its last.
    const float span = static_cast<float>(pose.loop ? n : n - 1);
    const float at = t * span;
    const auto i = std::min(static_cast<std::size_t>(at), pose.loop ? n - 1 : n - 2);
    const float f = at - static_cast<float>(i);
    const PoseFrame& a = pose.frames[i];
    const PoseFrame& b = pose.frames[(i + 1) % n];
    PoseFrame out{};
    for (std::size_t j = 0; j < kJointCount; ++j)
        out[j] = {a[j].x + (b[j].x - a[j].x) * f, a[j].y + (b[j].y - a[j].y) * f};
    return out;
}

bool ShapeTable::load(const std::string& path, std::string& error) {
    std::string text;
    return engine::readTextFile(path, text, error) && loadText(text, path, error);
}

bool ShapeTable::loadText(const std::string& text, const std::string& sourceName,
                          std::string& error) {
    Reader r{sourceName, error};
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded()) return r.fail("", "not valid JSON");
    if (!doc.is_object()) return r.fail("", "expected an object");
    ShapeTable t;
    for (const auto& [key, value] : doc.items()) {
        const std::string at = "/" + key;
        bool ok = true;
        if (key == "sortingLayers") {
            if (!value.is_array() || value.empty()) return r.fail(at, "expected an array of names");
            t.layers_.clear();
            for (std::size_t i = 0; i < value.size(); ++i) {
                std::string name;
                if (!r.string(value[i], at + "/" + std::to_string(i), name)) return false;
                t.layers_.push_back(name);
            }
        } else if (key == "sky") {
            if (!value.is_object()) return r.fail(at, "expected { \"top\", \"bottom\" }");
            for (const auto& [k, v] : value.items()) {
                if (k == "top")
                    ok = r.color(v, at + "/top", t.skyTop_);
                else if (k == "bottom")
                    ok = r.color(v, at + "/bottom", t.skyBottom_);
                else
                    return r.fail(at + "/" + k, "unknown key");
                if (!ok) return false;
            }
        } else if (key == "track")
            ok = r.track(value, at, t.track_);
        else if (key == "shapes") {
            if (!value.is_object()) return r.fail(at, "expected an object keyed by shape name");
            for (const auto& [name, s] : value.items())
                if (!r.shape(s, at + "/" + name, t.shapes_[name])) return false;
        } else if (key == "sprites")
            ok = r.nameMap(value, at, t.sprites_);
        else if (key == "spritePrefixes")
            ok = r.nameMap(value, at, t.prefixes_);
        else if (key == "figures") {
            if (!value.is_object()) return r.fail(at, "expected an object keyed by figure name");
            for (const auto& [name, f] : value.items())
                if (!r.figure(f, at + "/" + name, t.figures_[name])) return false;
        } else
            return r.fail(at, "unknown key");
        if (!ok) return false;
    }
    // Every name must lead somewhere, so a typo shows at start-up and not as a missing sprite.
    for (const auto& [name, s] : t.shapes_)
        if (!s.figure.empty() && !t.figures_.count(s.figure))
            return r.fail("/shapes/" + name + "/figure", "\"" + s.figure + "\" is not a figure");
    for (const auto& [name, s] : t.shapes_)
        for (const auto& [state, other] : s.states)
            if (!t.shapes_.count(other))
                return r.fail("/shapes/" + name + "/states/" + state,
                              "\"" + other + "\" is not a shape");
    auto known = [&](const std::map<std::string, std::string>& m, const std::string& where) {
        for (const auto& [key, shapeName] : m)
            if (!t.shapes_.count(shapeName))
                return r.fail(where + "/" + key, "\"" + shapeName + "\" is not a shape");
        return true;
    };
    if (!known(t.sprites_, "/sprites") || !known(t.prefixes_, "/spritePrefixes") ||
        !known(t.track_.zones, "/track/zones"))
        return false;
    *this = std::move(t);
    return true;
}

const Shape* ShapeTable::shape(const std::string& name) const {
    auto it = shapes_.find(name);
    return it == shapes_.end() ? nullptr : &it->second;
}

const Figure* ShapeTable::figure(const std::string& name) const {
    auto it = figures_.find(name);
    return it == figures_.end() ? nullptr : &it->second;
}

const Shape* ShapeTable::forSprite(const std::string& shapeName,
                                   const std::string& spriteName) const {
    if (!shapeName.empty()) return shape(shapeName);
    if (spriteName.empty()) return nullptr;
    if (auto it = sprites_.find(spriteName); it != sprites_.end()) return shape(it->second);
    const std::string* best = nullptr;
    std::size_t bestLength = 0;
    for (const auto& [prefix, target] : prefixes_)
        if (prefix.size() > bestLength && spriteName.compare(0, prefix.size(), prefix) == 0) {
            best = &target;
            bestLength = prefix.size();
        }
    return best ? shape(*best) : shape(spriteName);
}

int ShapeTable::layerIndex(const std::string& layer) const {
    int fallback = 0;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i] == layer) return static_cast<int>(i);
        if (layers_[i] == "Default") fallback = static_cast<int>(i);
    }
    return fallback;
}

}  // namespace backend
