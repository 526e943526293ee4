/*
 * Reads a JSON description of layers, sky, track, shapes, sprites and figures into a ShapeTable,
 * then answers lookups from it. Loading opens or parses a document, lets the Reader functions fill
 * a temporary table member by member, checks that names used in one section exist in another, and
 * only then replaces the live table. Later lookups lean on those checks: Figure::pose uses `at`
 * without handling a missing pose, and Figure::sample needs at least one frame. A failed load
 * leaves the table as it was and hands back the document's error.
 */
#include "backend/sdl/ShapeTable.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/scene/DataReader.h"
#include "platform/scene/JsonFields.h"

namespace backend {

namespace {

using nlohmann::json;

// The position of a name here is the joint's index in a PoseFrame, so the order must match
// whatever code indexes frames by joint. The message for an unknown joint in `frame` repeats the
// list and has to be kept in step.
constexpr const char* kJointNames[kJointCount] = {"hip",   "chest",  "head",  "kneeL",
                                                  "footL", "kneeR",  "footR", "elbowL",
                                                  "handL", "elbowR", "handR"};

using engine::data::Value;

// Every read stops at the first fault, which the document keeps with its path.
struct Reader {
    static bool positive(const Value& v, float& out) {
        if (!v.read(out)) return false;
        // Written as a negated comparison so that NaN is rejected together with zero and negative
        // numbers.
        if (!(out > 0.0f)) return v.fail("expected a number above 0");
        return true;
    }

    // Accepts hex text or an array of fractions, both ending as channels from 0 to 1. Text or
    // arrays of the wrong form fall through to the shared message at the end. Alpha is 1 when left
    // out.
    static bool color(const Value& v, engine::Rgba& out) {
        const json& j = v.json();
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            const bool shortForm = s.size() == 7;
            // The digits are checked before any conversion, because std::stoi would throw on text
            // that is not hex.
            if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
                // Takes two hex digits starting at i. In "#ff8000", channel(3) reads "80", which
                // is 128 / 255, about 0.502.
                auto channel = [&s](std::size_t i) {
                    return static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
                };
                out = {channel(1), channel(3), channel(5), shortForm ? 1.0f : channel(7)};
                return true;
            }
        } else if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
            float c[4] = {1, 1, 1, 1};
            for (std::size_t i = 0; i < j.size(); ++i) {
                // The fault is raised on the element and not on the array, so the reported path
                // leads to the bad channel.
                if (!j[i].is_number() || j[i].get<float>() < 0.0f || j[i].get<float>() > 1.0f)
                    return v[i].fail("expected a number from 0 to 1");
                c[i] = j[i].get<float>();
            }
            out = {c[0], c[1], c[2], c[3]};
            return true;
        }
        return v.fail("expected a colour: \"#rrggbb\", \"#rrggbbaa\" or [r, g, b(, a)]");
    }

    static bool point(const Value& v, engine::Vec2& out) {
        const json& j = v.json();
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return v.fail("expected a point [x, y]");
        return v[0].read(out.x) && v[1].read(out.y);
    }

    // Appends to `out` without clearing it, so callers pass a list that is still empty.
    static bool points(const Value& v, std::size_t least, std::vector<engine::Vec2>& out) {
        const std::string expected = "expected at least " + std::to_string(least) + " points";
        if (!v.expectArray(least, expected.c_str())) return false;
        return v.eachElement([&](std::size_t, const Value& e) {
            engine::Vec2 p;
            if (!point(e, p)) return false;
            out.push_back(p);
            return true;
        });
    }

    // The count must match exactly, and `out` must have room for that many floats.
    static bool numbers(const Value& v, std::size_t count, float* out) {
        if (!v.isArray() || v.size() != count)
            return v.fail("expected " + std::to_string(count) + " numbers");
        for (std::size_t i = 0; i < count; ++i)
            if (!v[i].read(out[i])) return false;
        return true;
    }

    // Members may come in any order, so the geometry keys are counted while reading and judged at
    // the end. Colour, width and closed are optional and keep ShapePart's defaults when absent.
    static bool part(const Value& v, ShapePart& p) {
        int kinds = 0;
        bool ok = v.eachMember([&](const std::string& key, const Value& value) {
            if (key == "polygon") {
                p.kind = ShapePart::Kind::Polygon, ++kinds;
                return points(value, 3, p.points);
            }
            if (key == "line") {
                p.kind = ShapePart::Kind::Line, ++kinds;
                return points(value, 2, p.points);
            }
            if (key == "circle") {
                p.kind = ShapePart::Kind::Circle, ++kinds;
                float c[3];
                if (!numbers(value, 3, c)) return false;
                p.centre = {c[0], c[1]};
                // The one radius is stored for both axes, so code that reads centre and radii can
                // treat circles and ellipses alike.
                p.radii = {c[2], c[2]};
                return true;
            }
            if (key == "ellipse") {
                p.kind = ShapePart::Kind::Ellipse, ++kinds;
                float e[4];
                if (!numbers(value, 4, e)) return false;
                p.centre = {e[0], e[1]};
                p.radii = {e[2], e[3]};
                return true;
            }
            if (key == "color") return color(value, p.color);
            if (key == "width") return positive(value, p.width);
            if (key == "closed") return value.read(p.closed);
            return value.fail("unknown key");
        });
        if (!ok) return false;
        // With no geometry key there would be nothing to draw, and with two the later one would
        // overwrite `kind` while data from the first stayed behind.
        if (kinds != 1) return v.fail("a part is one polygon, line, circle or ellipse");
        return true;
    }

    static bool shape(const Value& v, Shape& s) {
        if (!v.expectObject("expected an object with \"parts\" or \"figure\"")) return false;
        bool ok = v.eachMember([&](const std::string& key, const Value& value) {
            if (key == "figure") return value.read(s.figure);
            if (key == "ghost") return value.read(s.ghost);
            if (key == "body") {
                // Records that a colour was given at all, which the colour value alone could not
                // show.
                s.ownBody = true;
                return color(value, s.body);
            }
            if (key == "bands") {
                // `bands` writes into a Figure, so a temporary one is used and its list moved over
                // once the whole list has been read.
                Figure f;
                if (!bands(value, f)) return false;
                s.bands = std::move(f.bands);
                return true;
            }
            // Only the names are read here. Their targets may appear later in the document, so
            // ShapeTable::read checks them after everything is loaded.
            if (key == "states") return nameMap(value, s.states);
            if (key == "grow") {
                float g[2];
                if (!numbers(value, 2, g)) return false;
                s.growFrom = g[0];
                s.growTo = g[1];
                return true;
            }
            if (key == "fade") return value.read(s.fadeTo);
            if (key == "parts") {
                // An empty list is accepted at this point, since a shape may rely on its figure;
                // the test at the end rejects a shape that has neither.
                if (!value.expectArray(0, "expected an array of parts")) return false;
                return value.eachElement([&](std::size_t, const Value& e) {
                    ShapePart p;
                    if (!part(e, p)) return false;
                    s.parts.push_back(std::move(p));
                    return true;
                });
            }
            return value.fail("unknown key");
        });
        if (!ok) return false;
        if (s.parts.empty() && s.figure.empty())
            return v.fail("a shape needs \"parts\" or a \"figure\"");
        return true;
    }

    static bool ground(const Value& v, GroundStyle& g) {
        if (!v.expectObject("expected { \"fill\", \"stroke\", \"depth\" }")) return false;
        return v.eachMember([&](const std::string& key, const Value& value) {
            if (key == "fill") return color(value, g.fill);
            if (key == "stroke") return color(value, g.stroke);
            if (key == "depth") return positive(value, g.depth);
            return value.fail("unknown key");
        });
    }

    // Each member becomes a name pointing to another name. Whether the target exists is left to
    // the caller, because it depends on what the map is for.
    static bool nameMap(const Value& v, std::map<std::string, std::string>& out) {
        if (!v.expectObject("expected an object of names")) return false;
        return v.eachMember(
            [&](const std::string& key, const Value& value) { return value.read(out[key]); });
    }

    // Takes the whole TrackStyle because the obstacle's width is stored beside its GroundStyle and
    // not inside it.
    static bool obstacle(const Value& v, TrackStyle& t) {
        return v.eachMember([&](const std::string& key, const Value& value) {
            if (key == "fill") return color(value, t.obstacle.fill);
            if (key == "stroke") return color(value, t.obstacle.stroke);
            if (key == "width") return positive(value, t.obstacleWidth);
            return value.fail("unknown key");
        });
    }

    // Keys left out keep the defaults of TrackStyle. The shape names under "zones" are checked
    // later, in ShapeTable::read.
    static bool track(const Value& v, TrackStyle& t) {
        return v.eachMember([&](const std::string& key, const Value& value) {
            if (key == "layer") return value.read(t.layer);
            if (key == "order") return value.read(t.order);
            if (key == "strokeWidth") return positive(value, t.strokeWidth);
            if (key == "groundDepth") return positive(value, t.groundDepth);
            if (key == "defaultGround") return ground(value, t.defaultGround);
            if (key == "obstacle") return obstacle(value, t);
            if (key == "grounds") {
                if (!value.expectObject("expected an object keyed by ground tag")) return false;
                return value.eachMember([&](const std::string& tag, const Value& style) {
                    // Indexing creates the entry with GroundStyle's own defaults, so a tag that
                    // sets only "fill" does not inherit stroke or depth from "defaultGround".
                    return ground(style, t.grounds[tag]);
                });
            }
            if (key == "zones") return nameMap(value, t.zones);
            return value.fail("unknown key");
        });
    }

    // Joints may be listed in any order, but every one must be given, since `sample` blends all of
    // them without asking whether they were set.
    static bool frame(const Value& v, PoseFrame& f) {
        if (!v.expectObject("expected an object of joints")) return false;
        std::array<bool, kJointCount> seen{};
        bool ok = v.eachMember([&](const std::string& key, const Value& value) {
            std::size_t i = 0;
            while (i < kJointCount && key != kJointNames[i]) ++i;
            if (i == kJointCount)
                return value.fail(
                    "unknown joint (hip, chest, head, kneeL, footL, kneeR, footR, "
                    "elbowL, handL, elbowR, handR)");
            if (!point(value, f[i])) return false;
            seen[i] = true;
            return true;
        });
        if (!ok) return false;
        // Reports the first gap in the order of kJointNames, on the frame itself because the
        // missing joint has no path of its own.
        for (std::size_t i = 0; i < kJointCount; ++i)
            if (!seen[i])
                return v.fail(std::string("the joint \"") + kJointNames[i] + "\" is missing");
        return true;
    }

    static bool pose(const Value& v, FigurePose& p) {
        if (!v.expectObject("expected an object with \"frames\"")) return false;
        bool ok = v.eachMember([&](const std::string& key, const Value& value) {
            if (key == "loop") return value.read(p.loop);
            if (key == "spin") return value.read(p.spin);
            if (key == "frames") {
                if (!value.expectArray(1, "expected at least one frame")) return false;
                return value.eachElement([&](std::size_t, const Value& e) {
                    PoseFrame f{};
                    if (!frame(e, f)) return false;
                    p.frames.push_back(f);
                    return true;
                });
            }
            return value.fail("unknown key");
        });
        if (!ok) return false;
        // An empty list was refused above, so this catches a pose without the key at all. The path
        // is built by hand because there is no value to raise the fault on.
        if (p.frames.empty()) return v.document().fail(v.path() + "/frames", "a pose needs frames");
        return true;
    }

    static bool bands(const Value& v, Figure& f) {
        if (!v.expectArray(1, "expected a list of colours")) return false;
        // A list in the document replaces any bands the figure starts with; it does not add to
        // them.
        f.bands.clear();
        return v.eachElement([&](std::size_t, const Value& e) {
            engine::Rgba c;
            if (!color(e, c)) return false;
            f.bands.push_back(c);
            return true;
        });
    }

    // Reads the members first and checks names afterwards, because "defaultPose" and "aliases" may
    // stand before "poses" in the document.
    static bool figure(const Value& v, Figure& f) {
        bool ok = v.eachMember([&](const std::string& key, const Value& value) {
            if (key == "limbWidth") return positive(value, f.limbWidth);
            if (key == "headRadius") return positive(value, f.headRadius);
            if (key == "body") return color(value, f.body);
            if (key == "bands") return bands(value, f);
            if (key == "pivot") return point(value, f.pivot);
            if (key == "ghost") return color(value, f.ghost);
            if (key == "defaultPose") return value.read(f.defaultPose);
            if (key == "aliases") return nameMap(value, f.aliases);
            if (key == "poses") {
                if (!value.expectObject("expected an object keyed by pose name")) return false;
                return value.eachMember([&](const std::string& name, const Value& p) {
                    return pose(p, f.poses[name]);
                });
            }
            return value.fail("unknown key");
        });
        if (!ok) return false;
        engine::data::Document& doc = v.document();
        // Also applies when the key is left out: the default name in Figure must then be one of
        // the poses. Figure::pose falls back on this entry.
        if (!f.poses.count(f.defaultPose))
            return doc.fail(v.path() + "/defaultPose", "must name one of the poses");
        // An alias must lead straight to a pose. With a -> b and b -> run, the alias a is refused,
        // because Figure::pose follows one step only.
        for (const auto& [state, target] : f.aliases)
            if (!f.poses.count(target))
                return doc.fail(v.path() + "/aliases/" + engine::jsonPointerSegment(state),
                                "\"" + target + "\" is not a pose");
        return true;
    }
};

}  // namespace

// Looks for a pose of that name, then an alias, then takes the default, so a pose wins over an
// alias with the same name. For a loaded figure `at` finds its entry, since the reader has checked
// both targets. The pointer refers into `poses` and lasts as long as that entry.
const FigurePose* Figure::pose(const std::string& state) const {
    if (auto it = poses.find(state); it != poses.end()) return &it->second;
    if (auto a = aliases.find(state); a != aliases.end()) return &poses.at(a->second);
    return &poses.at(defaultPose);
}

// Finds the two frames around the given time and blends each joint between them in a straight
// line. The pose must have at least one frame.
PoseFrame Figure::sample(const FigurePose& pose, float normalizedTime) {
    const std::size_t n = pose.frames.size();
    // Returning early also keeps n - 2 below from wrapping around for a single frame.
    if (n == 1) return pose.frames[0];
    float t =
        pose.loop ? normalizedTime - std::floor(normalizedTime) : engine::clamp01(normalizedTime);
    // A loop returns to its first frame; a single pass ends on its last.
    const float span = static_cast<float>(pose.loop ? n : n - 1);
    // With four frames, a loop at 0.875 gives 3.5, halfway from frame 3 back to frame 0. A single
    // pass at 0.5 gives 1.5, halfway from frame 1 to frame 2.
    const float at = t * span;
    // The limit matters at the very end: a single pass of four frames at time 1 gives 3, which is
    // held to i = 2 with f = 1 and so lands exactly on frame 3.
    const auto i = std::min(static_cast<std::size_t>(at), pose.loop ? n - 1 : n - 2);
    const float f = at - static_cast<float>(i);
    const PoseFrame& a = pose.frames[i];
    // The remainder takes a loop's last frame on to frame 0; in a single pass i + 1 stays below n.
    const PoseFrame& b = pose.frames[(i + 1) % n];
    PoseFrame out{};
    for (std::size_t j = 0; j < kJointCount; ++j)
        out[j] = {a[j].x + (b[j].x - a[j].x) * f, a[j].y + (b[j].y - a[j].y) * f};
    return out;
}

bool ShapeTable::load(const std::string& path, std::string& error) {
    engine::data::Document doc;
    // `read` runs only if the file opened. On failure the comma expression copies the document's
    // error and yields false; on success `error` is left untouched.
    return (doc.open(path) && read(doc)) || (error = doc.error(), false);
}

bool ShapeTable::loadText(const std::string& text, const std::string& sourceName,
                          std::string& error) {
    engine::data::Document doc(sourceName);
    // Same path as `load`, for text already in memory; the source name is given to the document in
    // place of a file path.
    return (doc.parse(text) && read(doc)) || (error = doc.error(), false);
}

// Fills a fresh table and moves it into place as the last step, so a fault anywhere leaves the
// current contents alone. A successful load replaces everything and does not merge with what was
// loaded before.
bool ShapeTable::read(engine::data::Document& doc) {
    const Value root = doc.root();
    ShapeTable t;
    bool ok = root.eachMember([&](const std::string& key, const Value& value) {
        if (key == "sortingLayers") {
            if (!value.expectArray(1, "expected an array of names")) return false;
            // The document's list takes the place of the default layers instead of following them.
            t.layers_.clear();
            return value.eachElement([&](std::size_t, const Value& e) {
                std::string name;
                if (!e.read(name)) return false;
                t.layers_.push_back(name);
                return true;
            });
        }
        if (key == "sky") {
            if (!value.expectObject("expected { \"top\", \"bottom\" }")) return false;
            return value.eachMember([&](const std::string& k, const Value& v) {
                if (k == "top") return Reader::color(v, t.skyTop_);
                if (k == "bottom") return Reader::color(v, t.skyBottom_);
                return v.fail("unknown key");
            });
        }
        if (key == "track") return Reader::track(value, t.track_);
        if (key == "shapes") {
            if (!value.expectObject("expected an object keyed by shape name")) return false;
            return value.eachMember([&](const std::string& name, const Value& s) {
                return Reader::shape(s, t.shapes_[name]);
            });
        }
        if (key == "sprites") return Reader::nameMap(value, t.sprites_);
        if (key == "spritePrefixes") return Reader::nameMap(value, t.prefixes_);
        if (key == "figures") {
            if (!value.expectObject("expected an object keyed by figure name")) return false;
            return value.eachMember([&](const std::string& name, const Value& f) {
                return Reader::figure(f, t.figures_[name]);
            });
        }
        return value.fail("unknown key");
    });
    if (!ok) return false;
    // Every name must lead somewhere, so a typo shows at start-up and not as a missing sprite.
    using engine::jsonPointerSegment;
    // These checks wait until all sections are read, because a shape may name a figure or another
    // shape that comes later.
    for (const auto& [name, s] : t.shapes_)
        if (!s.figure.empty() && !t.figures_.count(s.figure))
            return doc.fail("/shapes/" + jsonPointerSegment(name) + "/figure",
                            "\"" + s.figure + "\" is not a figure");
    for (const auto& [name, s] : t.shapes_)
        for (const auto& [state, other] : s.states)
            if (!t.shapes_.count(other))
                return doc.fail(
                    "/shapes/" + jsonPointerSegment(name) + "/states/" + jsonPointerSegment(state),
                    "\"" + other + "\" is not a shape");
    // Checks one map of names to shapes; `where` is the map's own path, to which the offending key
    // is added for the message.
    auto known = [&](const std::map<std::string, std::string>& m, const std::string& where) {
        for (const auto& [key, shapeName] : m)
            if (!t.shapes_.count(shapeName))
                return doc.fail(where + "/" + jsonPointerSegment(key),
                                "\"" + shapeName + "\" is not a shape");
        return true;
    };
    if (!known(t.sprites_, "/sprites") || !known(t.prefixes_, "/spritePrefixes") ||
        !known(t.track_.zones, "/track/zones"))
        return false;
    *this = std::move(t);
    return true;
}

// Null means the name is unknown. The pointer refers into this table, so it must not be kept
// across another load.
const Shape* ShapeTable::shape(const std::string& name) const {
    auto it = shapes_.find(name);
    return it == shapes_.end() ? nullptr : &it->second;
}

const Figure* ShapeTable::figure(const std::string& name) const {
    auto it = figures_.find(name);
    return it == figures_.end() ? nullptr : &it->second;
}

// Tries the most explicit source first: the shape name, then an exact sprite entry, then the
// longest matching prefix, then a shape named like the sprite itself. A shape name that is given
// but unknown yields null and does not fall back to the sprite.
const Shape* ShapeTable::forSprite(const std::string& shapeName,
                                   const std::string& spriteName) const {
    if (!shapeName.empty()) return shape(shapeName);
    if (spriteName.empty()) return nullptr;
    if (auto it = sprites_.find(spriteName); it != sprites_.end()) return shape(it->second);
    const std::string* best = nullptr;
    std::size_t bestLength = 0;
    // With prefixes "tree" and "tree_big", the sprite "tree_big_2" takes the second, as 8
    // characters beat 4. An empty prefix never matches, because its length is not above 0.
    for (const auto& [prefix, target] : prefixes_)
        if (prefix.size() > bestLength && spriteName.compare(0, prefix.size(), prefix) == 0) {
            best = &target;
            bestLength = prefix.size();
        }
    return best ? shape(*best) : shape(spriteName);
}

// A layer's index is its place in the list. An unknown name gets the index of "Default", or 0 if
// there is no such layer: in Back, Default, Front, the name "Fog" gives 1.
int ShapeTable::layerIndex(const std::string& layer) const {
    int fallback = 0;
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        if (layers_[i] == layer) return static_cast<int>(i);
        if (layers_[i] == "Default") fallback = static_cast<int>(i);
    }
    return fallback;
}

}  // namespace backend
