/*
 * Turns clip JSON into keyed curves and writes their values into live objects. Loading goes from
 * the cache through readClip to one curve per animated number, with array keys split into their
 * parts. In each apply, a player takes the animator's playback of every layer, looks up or makes
 * the bindings of the states involved, samples the curves and writes through the bound pointers.
 * Bindings are made once per layer and state and kept until clear, and each carries a life token
 * that is tested before its pointers are used. They also point into the controller's clips, so the
 * clips must outlive them.
 */
#include "platform/animation/AnimationClip.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/animation/Animator.h"
#include "platform/animation/ClipReader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"
#include "platform/scene/JsonFields.h"

namespace engine {

using data::Value;
using nlohmann::json;

namespace {

// A row with several parts covers that many consecutive ClipProperty values from first, so the
// enum must keep x before y and r, g, b, a in that order.
struct PropertyName {
    const char* name;
    ClipProperty first;
    int parts;  // > 1: keys carry arrays, one curve per part
};

constexpr PropertyName kProperties[] = {
    {"anchoredPosition.x", ClipProperty::AnchoredX, 1},
    {"anchoredPosition.y", ClipProperty::AnchoredY, 1},
    {"anchoredPosition", ClipProperty::AnchoredX, 2},
    {"sizeDelta.x", ClipProperty::SizeX, 1},
    {"sizeDelta.y", ClipProperty::SizeY, 1},
    {"sizeDelta", ClipProperty::SizeX, 2},
    {"scale.x", ClipProperty::ScaleX, 1},
    {"scale.y", ClipProperty::ScaleY, 1},
    {"scale", ClipProperty::ScaleX, 2},
    {"rotation", ClipProperty::Rotation, 1},
    {"image.color.r", ClipProperty::ImageR, 1},
    {"image.color.g", ClipProperty::ImageG, 1},
    {"image.color.b", ClipProperty::ImageB, 1},
    {"image.color.a", ClipProperty::ImageA, 1},
    {"image.alpha", ClipProperty::ImageA, 1},
    {"image.color", ClipProperty::ImageR, 4},
    {"image.fillAmount", ClipProperty::ImageFill, 1},
    {"canvasGroup.alpha", ClipProperty::GroupAlpha, 1},
    {"label.color.r", ClipProperty::LabelR, 1},
    {"label.color.g", ClipProperty::LabelG, 1},
    {"label.color.b", ClipProperty::LabelB, 1},
    {"label.color.a", ClipProperty::LabelA, 1},
    {"label.alpha", ClipProperty::LabelA, 1},
    {"label.color", ClipProperty::LabelR, 4},
    {"active", ClipProperty::Active, 1},
};

// [time, [a, b, ...]]: one straight-line curve per part.
bool partCurves(const Value& keys, const std::string& path, const PropertyName& found,
                AnimationClip& clip) {
    if (!keys.expectArray(1, "expected an array of keys")) return false;
    const std::size_t parts = static_cast<std::size_t>(found.parts);
    for (std::size_t part = 0; part < parts; ++part) {
        json split = json::array();
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const json& k = keys.json()[i];
            // A wrong shape is caught during the first part, before a curve has been added. The
            // length must match exactly: a "scale" key with three values is refused.
            if (!k.is_array() || k.size() != 2 || !k[1].is_array() || k[1].size() != parts)
                return keys[i].fail("expected [time, [" + std::to_string(parts) + " values]]");
            // For two parts, [[0, [1, 2]], [1, [3, 4]]] is split into [[0, 1], [1, 3]] and then
            // [[0, 2], [1, 4]], the form a plain numeric curve has.
            split.push_back(json::array({k[0], k[1][part]}));
        }
        // For part 1 of "sizeDelta" this is SizeX + 1, which is SizeY.
        ClipCurve curve{path, static_cast<ClipProperty>(static_cast<int>(found.first) + part), {}};
        std::string where, why;
        // The place refers to the split copy, whose inner layout differs from the file's. It is
        // cut at its second '/', so that "/2/1" would be reported as "/2", the key itself.
        if (!KeyedCurve::fromJson(split, curve.curve, where, why))
            return keys.document().fail(keys.path() + where.substr(0, where.find('/', 1)), why);
        clip.curves.push_back(std::move(curve));
    }
    return true;
}

bool readCurve(const Value& c, AnimationClip& clip) {
    if (!c.expectObject("expected a curve {\"path\", \"property\", \"keys\"}")) return false;
    // Unknown keys are errors, so a misspelt "path" cannot silently aim the curve at the
    // animator's own object.
    for (const auto& [key, _] : c.json().items())
        if (key != "path" && key != "property" && key != "keys")
            return c[key].fail("unknown key of a curve");
    std::string path;
    if (c.has("path")) {
        if (!c["path"].json().is_string()) return c["path"].fail("expected a path of names");
        path = c["path"].json().get<std::string>();
        // A missing path, "" and "." all end up empty, which bindingsFor takes as the animator's
        // object.
        if (path == ".") path.clear();
    }
    if (!c.has("property") || !c["property"].json().is_string())
        return c.document().fail(c.path() + "/property", "expected a name");
    const std::string property = c["property"].json().get<std::string>();
    const PropertyName* found = nullptr;
    for (const PropertyName& p : kProperties)
        if (property == p.name) found = &p;
    if (!found) return c["property"].fail("unknown property \"" + property + "\"");
    if (!c.has("keys")) return c.fail("missing \"keys\"");
    const Value keys = c["keys"];
    // Properties with parts need array values and get several curves; the others read their keys
    // directly into one.
    if (found->parts > 1) return partCurves(keys, path, *found, clip);
    ClipCurve curve{path, found->first, {}};
    std::string where, why;
    if (!KeyedCurve::fromJson(keys.json(), curve.curve, where, why))
        return keys.document().fail(keys.path() + where, why);
    clip.curves.push_back(std::move(curve));
    return true;
}

// The outcome of one load: a clip, or the reason there is none.
struct CachedClip {
    std::shared_ptr<const AnimationClip> clip;
    std::string error;
};
std::map<std::string, CachedClip>& clipCache() {
    static std::map<std::string, CachedClip> cache;
    return cache;
}
// Drops the cache's own references on a reset, so files are read afresh afterwards. Clips still
// held through a shared pointer elsewhere stay alive.
ResetHook clipCacheReset([] { clipCache().clear(); });

}  // namespace

// Returns nullptr on failure and leaves the reason in v's document, where load picks it up. Curves
// read before the failing one are discarded with the unfinished clip.
std::shared_ptr<const AnimationClip> readClip(const Value& v) {
    if (!v.expectObject("expected a clip {\"curves\": [...]}")) return nullptr;
    for (const auto& [key, _] : v.json().items())
        if (key != "curves") return v[key].fail("unknown key of a clip"), nullptr;
    if (!v.has("curves") || !v["curves"].isArray())
        return v.document().fail(v.path() + "/curves", "expected an array of curves"), nullptr;
    auto clip = std::make_shared<AnimationClip>();
    if (!v["curves"].eachElement([&](std::size_t, const Value& c) { return readCurve(c, *clip); }))
        return nullptr;
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::load(const std::string& dir,
                                                         const std::string& name,
                                                         std::string& error) {
    const std::string path = dir + "/" + name + ".json";
    auto& cache = clipCache();
    auto it = cache.find(path);
    // Failures are cached like clips, so a broken or absent file is not opened again and gives the
    // same message until the cache is cleared.
    if (it == cache.end()) {
        CachedClip entry;
        data::Document doc;
        // A name with '/' or ".." is refused before any file is opened, which keeps lookups within
        // dir: "../menu" never reaches doc.open.
        if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            entry.error = "invalid clip name \"" + name + "\"";
        else if (!doc.open(path) || !(entry.clip = readClip(doc.root())))
            entry.error = doc.error();
        it = cache.emplace(path, std::move(entry)).first;
    }
    // Written on success as well, which clears any message left from an earlier call.
    error = it->second.error;
    return it->second.clip;
}

// Player -----------------------------------------------------------------------------------------

const char* ClipPlayer::bind(ClipProperty property, GameObject& o, Binding& b) {
    switch (property) {
        case ClipProperty::AnchoredX:
        case ClipProperty::AnchoredY:
        case ClipProperty::SizeX:
        case ClipProperty::SizeY: {
            auto* rt = o.getComponent<RectTransform>();
            if (!rt) return "no RectTransform";
            // The component's life replaces the object's, because field points into the component
            // and it may go while the object stays.
            b.life = rt->life();
            b.field = property == ClipProperty::AnchoredX   ? &rt->anchoredPosition.x
                      : property == ClipProperty::AnchoredY ? &rt->anchoredPosition.y
                      : property == ClipProperty::SizeX     ? &rt->sizeDelta.x
                                                            : &rt->sizeDelta.y;
            return nullptr;
        }
        // The transform cases leave b.life as bindingsFor set it, to the life of the object.
        case ClipProperty::ScaleX:
            b.field = &o.transform().localScale.x;
            return nullptr;
        case ClipProperty::ScaleY:
            b.field = &o.transform().localScale.y;
            return nullptr;
        case ClipProperty::Rotation:
            b.field = &o.transform().localRotation;
            return nullptr;
        case ClipProperty::ImageR:
        case ClipProperty::ImageG:
        case ClipProperty::ImageB:
        case ClipProperty::ImageA:
        case ClipProperty::ImageFill: {
            auto* img = o.getComponent<Image>();
            if (!img) return "no Image";
            b.life = img->life();
            float* f[] = {&img->color.r, &img->color.g, &img->color.b, &img->color.a,
                          &img->fillAmount};
            // The index is the distance from ImageR: ImageB gives 2, the blue channel, and
            // ImageFill gives 4. The array must follow the enum's order.
            b.field = f[static_cast<int>(property) - static_cast<int>(ClipProperty::ImageR)];
            return nullptr;
        }
        case ClipProperty::GroupAlpha: {
            auto* g = o.getComponent<CanvasGroup>();
            if (!g) return "no CanvasGroup";
            b.life = g->life();
            b.field = &g->alpha;
            return nullptr;
        }
        case ClipProperty::LabelR:
        case ClipProperty::LabelG:
        case ClipProperty::LabelB:
        case ClipProperty::LabelA: {
            auto* l = o.getComponent<TextLabel>();
            if (!l) return "no TextLabel";
            b.life = l->life();
            float* f[] = {&l->color.r, &l->color.g, &l->color.b, &l->color.a};
            b.field = f[static_cast<int>(property) - static_cast<int>(ClipProperty::LabelR)];
            return nullptr;
        }
        // No float stands for this property; the null field tells read and write to use the
        // object's active flag.
        case ClipProperty::Active:
            return nullptr;
    }
    return nullptr;
}

// Resolves paths and pointers on the first use of a state and returns the stored entry afterwards.
// An object or component added later is therefore not picked up until clear is called.
ClipPlayer::StateBindings& ClipPlayer::bindingsFor(Animator& animator, int layer, int state) {
    for (StateBindings& s : states_)
        if (s.layer == layer && s.state == state) return s;
    // Growing the vector can move its entries, so a reference returned earlier must not be used
    // after another call.
    states_.push_back({layer, state, false, 0, {}});
    StateBindings& sb = states_.back();
    const AnimatorStateDef& def = animator.controllerData()
                                      ->layers[static_cast<std::size_t>(layer)]
                                      .states[static_cast<std::size_t>(state)];
    // A state without a clip keeps an empty entry.
    if (!def.clip) return sb;
    sb.bound = true;
    GameObject* root = animator.gameObject();
    for (const ClipCurve& c : def.clip->curves) {
        Transform* t = c.path.empty() ? &root->transform() : root->transform().find(c.path);
        GameObject* o = t ? t->gameObject() : nullptr;
        Binding b;
        // Points into the clip the controller holds; the curve is not copied.
        b.curve = &c.curve;
        b.object = o;
        // Set before bind, which replaces it for properties that live in a component.
        if (o) b.life = o->life();
        // A curve without its target is left out and the rest of the clip still plays. The warning
        // comes once per binding of the state, not on each frame.
        if (const char* missing = o ? bind(c.property, *o, b) : "no object") {
            log().warning("Animator (" + root->name + "): clip of state \"" + def.name +
                          "\": " + missing + " at \"" + c.path + "\"");
            continue;
        }
        sb.bindings.push_back(std::move(b));
    }
    return sb;
}

float ClipPlayer::read(const Binding& b) {
    // The life is tested before field or object is touched, since both may dangle once it has
    // ended.
    if (!b.life || !b.life->alive) return 0.0f;
    if (b.field) return *b.field;
    return b.object->activeSelf() ? 1.0f : 0.0f;
}

void ClipPlayer::write(const Binding& b, float v) {
    if (!b.life || !b.life->alive) return;
    if (b.field) {
        *b.field = v;
        return;
    }
    const bool on = v >= 0.5f;
    // setActive is called only on a change, so a curve that stays above 0.5 does not activate the
    // object again each frame.
    if (b.object->activeSelf() != on) b.object->setActive(on);
}

namespace {
// A looping 2.25 samples at 0.25, but exactly 2.0 samples at 1 so that the end keys are reached; 0
// stays 0. Without looping, 2.25 is held at 1.
float sampleTime(float t, bool loop) {
    if (!loop) return clamp01(t);
    const float f = t - std::floor(t);
    return t > 0.0f && f == 0.0f ? 1.0f : f;  // the end of a pass, not the start of the next
}
}  // namespace

void ClipPlayer::apply(Animator& animator) {
    const AnimatorController* data = animator.controllerData();
    if (!data) return;
    // Layers are written in order, so where two key the same property the later one has the last
    // word.
    for (int layer = 0; layer < animator.layerCount(); ++layer) {
        const Animator::LayerPlayback p = animator.playback(layer);
        if (p.current < 0) continue;
        const auto& states = data->layers[static_cast<std::size_t>(layer)].states;
        const AnimatorStateDef& cur = states[static_cast<std::size_t>(p.current)];
        // Found again after each lookup: bindingsFor may grow the list.
        StateBindings* next = nullptr;
        // A next state without a clip has nothing to blend in, so the current state is sampled as
        // if no transition were running.
        if (p.next >= 0 && states[static_cast<std::size_t>(p.next)].clip) {
            next = &bindingsFor(animator, layer, p.next);
            // Start values are taken once per transition, before this layer writes. Reading them
            // again on later frames would pick up values already blended, and the start would
            // creep towards the target. A new nextId means a new transition, even into the same
            // state.
            if (next->blendId != p.nextId) {
                next->blendId = p.nextId;
                for (Binding& b : next->bindings) b.start = read(b);
            }
        }
        // Kept as an index because the lookup of the current state can move the vector's storage;
        // the pointer is rebuilt from it afterwards.
        const int nextIndex = next ? static_cast<int>(next - states_.data()) : -1;
        StateBindings* from = cur.clip ? &bindingsFor(animator, layer, p.current) : nullptr;
        if (nextIndex >= 0) next = &states_[static_cast<std::size_t>(nextIndex)];
        const float tFrom = sampleTime(p.time, cur.loop);
        if (!next) {
            if (from)
                for (const Binding& b : from->bindings) write(b, b.curve->evaluate(tFrom));
            continue;
        }
        const AnimatorStateDef& nxt = states[static_cast<std::size_t>(p.next)];
        const float tNext = sampleTime(p.nextTime, nxt.loop);
        // The old state's own properties first; the new one's blended over them.
        if (from)
            for (const Binding& b : from->bindings) {
                bool shared = false;
                // The object is compared along with the field because "active" bindings all have a
                // null field, and only the object tells them apart.
                for (const Binding& n : next->bindings)
                    shared = shared || (n.field == b.field && n.object == b.object);
                if (!shared) write(b, b.curve->evaluate(tFrom));
            }
        // A property both states key starts from the old curve's value at this moment, so the old
        // motion goes on beneath the blend. Otherwise the stored start is used.
        for (const Binding& n : next->bindings) {
            float start = n.start;
            if (from)
                for (const Binding& b : from->bindings)
                    if (b.field == n.field && b.object == n.object)
                        start = b.curve->evaluate(tFrom);
            // With a start of 10, a target of 20 and a weight of 0.25 this writes 12.5. An
            // "active" binding is blended as a number too, and write switches it at 0.5.
            write(n, lerpUnclamped(start, n.curve->evaluate(tNext), p.weight));
        }
    }
}

}  // namespace engine
