#include "platform/animation/AnimationClip.h"

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/animation/Animator.h"
#include "platform/interface/Canvas.h"
#include "platform/storage/Files.h"
#include "platform/core/GameObject.h"
#include "platform/interface/Graphics.h"
#include "platform/scene/JsonFields.h"
#include "platform/core/Log.h"
#include "platform/interface/RectTransform.h"
#include "platform/core/Reset.h"
#include "platform/interface/TextLabel.h"

namespace engine {

using nlohmann::json;

namespace {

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

bool parseCurve(const json& c, const std::string& at, AnimationClip& clip, std::string& error) {
    auto fail = [&](const std::string& where, const std::string& what) {
        error = where + ": " + what;
        return false;
    };
    if (!c.is_object()) return fail(at, "expected a curve {\"path\", \"property\", \"keys\"}");
    for (const auto& [key, _] : c.items())
        if (key != "path" && key != "property" && key != "keys")
            return fail(at + "/" + jsonPointerSegment(key), "unknown key of a curve");
    std::string path;
    if (auto p = c.find("path"); p != c.end()) {
        if (!p->is_string()) return fail(at + "/path", "expected a path of names");
        path = p->get<std::string>();
        if (path == ".") path.clear();
    }
    auto prop = c.find("property");
    if (prop == c.end() || !prop->is_string()) return fail(at + "/property", "expected a name");
    const PropertyName* found = nullptr;
    for (const PropertyName& p : kProperties)
        if (prop->get<std::string>() == p.name) found = &p;
    if (!found) return fail(at + "/property", "unknown property \"" + prop->get<std::string>() + "\"");
    auto keys = c.find("keys");
    if (keys == c.end()) return fail(at, "missing \"keys\"");
    std::string where, why;
    if (found->parts == 1) {
        ClipCurve curve{path, found->first, {}};
        if (!KeyedCurve::fromJson(*keys, curve.curve, where, why)) return fail(at + "/keys" + where, why);
        clip.curves.push_back(std::move(curve));
        return true;
    }
    // [time, [a, b, ...]]: one straight-line curve per part.
    if (!keys->is_array() || keys->empty()) return fail(at + "/keys", "expected an array of keys");
    for (int part = 0; part < found->parts; ++part) {
        json split = json::array();
        for (std::size_t i = 0; i < keys->size(); ++i) {
            const json& k = (*keys)[i];
            const std::string here = at + "/keys/" + std::to_string(i);
            if (!k.is_array() || k.size() != 2 || !k[1].is_array() ||
                k[1].size() != static_cast<std::size_t>(found->parts))
                return fail(here, "expected [time, [" + std::to_string(found->parts) + " values]]");
            split.push_back(json::array({k[0], k[1][static_cast<std::size_t>(part)]}));
        }
        ClipCurve curve{path, static_cast<ClipProperty>(static_cast<int>(found->first) + part), {}};
        if (!KeyedCurve::fromJson(split, curve.curve, where, why))
            return fail(at + "/keys" + where.substr(0, where.find('/', 1)), why);
        clip.curves.push_back(std::move(curve));
    }
    return true;
}

struct CachedClip {
    std::shared_ptr<const AnimationClip> clip;
    std::string error;
};
std::map<std::string, CachedClip>& clipCache() {
    static std::map<std::string, CachedClip> cache;
    return cache;
}
ResetHook clipCacheReset([] { clipCache().clear(); });

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::parse(const json& j, const std::string& where,
                                                          std::string& error) {
    if (!j.is_object()) {
        error = (where.empty() ? "/" : where) + ": expected a clip {\"curves\": [...]}";
        return nullptr;
    }
    for (const auto& [key, _] : j.items()) {
        if (key != "curves") {
            error = where + "/" + jsonPointerSegment(key) + ": unknown key of a clip";
            return nullptr;
        }
    }
    auto clip = std::make_shared<AnimationClip>();
    auto curves = j.find("curves");
    if (curves == j.end() || !curves->is_array()) {
        error = where + "/curves: expected an array of curves";
        return nullptr;
    }
    for (std::size_t i = 0; i < curves->size(); ++i)
        if (!parseCurve((*curves)[i], where + "/curves/" + std::to_string(i), *clip, error))
            return nullptr;
    return clip;
}

std::shared_ptr<const AnimationClip> AnimationClip::load(const std::string& dir,
                                                         const std::string& name,
                                                         std::string& error) {
    const std::string path = dir + "/" + name + ".json";
    auto& cache = clipCache();
    auto it = cache.find(path);
    if (it == cache.end()) {
        CachedClip entry;
        std::string text;
        if (name.find('/') != std::string::npos || name.find("..") != std::string::npos) {
            entry.error = "invalid clip name \"" + name + "\"";
        } else if (readTextFile(path, text, entry.error)) {
            const json doc = json::parse(text, nullptr, false);
            if (doc.is_discarded()) {
                entry.error = path + ": not valid JSON";
            } else {
                std::string why;
                entry.clip = parse(doc, "", why);
                if (!entry.clip) entry.error = path + ": " + why;
            }
        }
        it = cache.emplace(path, std::move(entry)).first;
    }
    error = it->second.error;
    return it->second.clip;
}

// Player -----------------------------------------------------------------------------------------

ClipPlayer::StateBindings& ClipPlayer::bindingsFor(Animator& animator, int layer, int state) {
    for (StateBindings& s : states_)
        if (s.layer == layer && s.state == state) return s;
    states_.push_back({layer, state, false, 0, {}});
    StateBindings& sb = states_.back();
    const AnimatorController* data = animator.controllerData();
    const AnimationClip* clip =
        data->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)].clip.get();
    if (!clip) return sb;
    sb.bound = true;
    GameObject* root = animator.gameObject();
    for (const ClipCurve& c : clip->curves) {
        Transform* t = c.path.empty() ? &root->transform() : root->transform().find(c.path);
        auto missing = [&](const char* what) {
            log().warning("Animator (" + root->name + "): clip of state \"" +
                          data->layers[static_cast<std::size_t>(layer)]
                              .states[static_cast<std::size_t>(state)]
                              .name +
                          "\": " + what + " at \"" + c.path + "\"");
        };
        if (!t) {
            missing("no object");
            continue;
        }
        GameObject* o = t->gameObject();
        Binding b;
        b.curve = &c.curve;
        b.object = o;
        b.life = o->life();
        switch (c.property) {
            case ClipProperty::AnchoredX:
            case ClipProperty::AnchoredY:
            case ClipProperty::SizeX:
            case ClipProperty::SizeY: {
                auto* rt = o->getComponent<RectTransform>();
                if (!rt) {
                    missing("no RectTransform");
                    continue;
                }
                b.life = rt->life();
                b.field = c.property == ClipProperty::AnchoredX   ? &rt->anchoredPosition.x
                          : c.property == ClipProperty::AnchoredY ? &rt->anchoredPosition.y
                          : c.property == ClipProperty::SizeX     ? &rt->sizeDelta.x
                                                                  : &rt->sizeDelta.y;
                break;
            }
            case ClipProperty::ScaleX:
                b.field = &o->transform().localScale.x;
                break;
            case ClipProperty::ScaleY:
                b.field = &o->transform().localScale.y;
                break;
            case ClipProperty::Rotation:
                b.field = &o->transform().localRotation;
                break;
            case ClipProperty::ImageR:
            case ClipProperty::ImageG:
            case ClipProperty::ImageB:
            case ClipProperty::ImageA:
            case ClipProperty::ImageFill: {
                auto* img = o->getComponent<Image>();
                if (!img) {
                    missing("no Image");
                    continue;
                }
                b.life = img->life();
                float* f[] = {&img->color.r, &img->color.g, &img->color.b, &img->color.a,
                              &img->fillAmount};
                b.field = f[static_cast<int>(c.property) - static_cast<int>(ClipProperty::ImageR)];
                break;
            }
            case ClipProperty::GroupAlpha: {
                auto* g = o->getComponent<CanvasGroup>();
                if (!g) {
                    missing("no CanvasGroup");
                    continue;
                }
                b.life = g->life();
                b.field = &g->alpha;
                break;
            }
            case ClipProperty::LabelR:
            case ClipProperty::LabelG:
            case ClipProperty::LabelB:
            case ClipProperty::LabelA: {
                auto* l = o->getComponent<TextLabel>();
                if (!l) {
                    missing("no TextLabel");
                    continue;
                }
                b.life = l->life();
                float* f[] = {&l->color.r, &l->color.g, &l->color.b, &l->color.a};
                b.field = f[static_cast<int>(c.property) - static_cast<int>(ClipProperty::LabelR)];
                break;
            }
            case ClipProperty::Active:
                break;
        }
        sb.bindings.push_back(std::move(b));
    }
    return sb;
}

float ClipPlayer::read(const Binding& b) {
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
    if (b.object->activeSelf() != on) b.object->setActive(on);
}

namespace {
float sampleTime(float t, bool loop) {
    if (!loop) return clamp01(t);
    const float f = t - std::floor(t);
    return t > 0.0f && f == 0.0f ? 1.0f : f;  // the end of a pass, not the start of the next
}
}  // namespace

void ClipPlayer::apply(Animator& animator) {
    const AnimatorController* data = animator.controllerData();
    if (!data) return;
    for (int layer = 0; layer < animator.layerCount(); ++layer) {
        const Animator::LayerPlayback p = animator.playback(layer);
        if (p.current < 0) continue;
        const auto& states = data->layers[static_cast<std::size_t>(layer)].states;
        const AnimatorStateDef& cur = states[static_cast<std::size_t>(p.current)];
        // Found again after each lookup: bindingsFor may grow the list.
        StateBindings* next = nullptr;
        if (p.next >= 0 && states[static_cast<std::size_t>(p.next)].clip) {
            next = &bindingsFor(animator, layer, p.next);
            if (next->blendId != p.nextId) {
                next->blendId = p.nextId;
                for (Binding& b : next->bindings) b.start = read(b);
            }
        }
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
                for (const Binding& n : next->bindings)
                    shared = shared || (n.field == b.field && n.object == b.object);
                if (!shared) write(b, b.curve->evaluate(tFrom));
            }
        for (const Binding& n : next->bindings) {
            float start = n.start;
            if (from)
                for (const Binding& b : from->bindings)
                    if (b.field == n.field && b.object == n.object) start = b.curve->evaluate(tFrom);
            write(n, lerpUnclamped(start, n.curve->evaluate(tNext), p.weight));
        }
    }
}

}  // namespace engine
