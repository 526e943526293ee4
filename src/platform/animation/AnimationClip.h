#pragma once
// Animation clips: keyed curves on properties of an animator's object or of objects below it,
// carried by animator states and sampled at the state's normalised time.
//
// In a controller's state, "clip" is either a clip written in place or the name of a file
// beside the controller, animators/clips/NAME.json:
//   { "curves": [
//       { "path": "Panel/Title", "property": "anchoredPosition.y", "keys": [[0, -400], [1, 0]] },
//       { "path": "", "property": "canvasGroup.alpha", "keys": [[0, 0], [0.5, 1, 0, 0]] },
//       { "path": "Panel", "property": "image.color", "keys": [[0, [1, 1, 1, 0]], [1, [1, 1, 1,
//       1]]] }, { "path": "Panel/Next", "property": "active", "keys": [[0, 0], [0.5, 1]] } ] }
// Key times are normalised: 0 the state's start, 1 one pass through it. A looping state samples
// the fraction of its time, one that does not loop holds its end. Paths are '/'-separated names
// below the animator's object ("" or "." is the object itself).
//
// Properties: anchoredPosition.x/.y, sizeDelta.x/.y, scale.x/.y, rotation, image.color.r/g/b/a
// (image.alpha is .a), image.fillAmount, canvasGroup.alpha, label.color.r/g/b/a (label.alpha),
// active (on from 0.5). anchoredPosition, sizeDelta, scale, image.color and label.color take
// keys whose values are arrays, one curve per part, joined in straight lines.
//
// During a transition with a duration the new state's values are blended in over it: from the
// old state's value where the old state keys the same property, else from the value the property
// had when the transition began. Properties the new state does not key keep their last value.
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/animation/KeyedCurve.h"

namespace engine {

class Animator;
class GameObject;
struct Life;

enum class ClipProperty {
    AnchoredX,
    AnchoredY,
    SizeX,
    SizeY,
    ScaleX,
    ScaleY,
    Rotation,
    ImageR,
    ImageG,
    ImageB,
    ImageA,
    ImageFill,
    GroupAlpha,
    LabelR,
    LabelG,
    LabelB,
    LabelA,
    Active
};

struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::AnchoredX;
    KeyedCurve curve;
};

struct AnimationClip {
    std::vector<ClipCurve> curves;

    // dir/NAME.json, read once per process state.
    static std::shared_ptr<const AnimationClip> load(const std::string& dir,
                                                     const std::string& name, std::string& error);
};

// Writes an animator's clips into the objects they key. One per Animator that has clips.
class ClipPlayer {
  public:
    // Samples the clips of every layer's current (and, in a transition, next) state.
    void apply(Animator& animator);
    void clear() { states_.clear(); }

  private:
    struct Binding {
        std::shared_ptr<Life> life;  // of the component or object written
        float* field = nullptr;      // nullptr for "active"
        GameObject* object = nullptr;
        const KeyedCurve* curve = nullptr;
        float start = 0.0f;  // value when the state began blending in
    };
    struct StateBindings {
        int layer = -1;
        int state = -1;
        bool bound = false;
        std::uint64_t blendId = 0;  // the instance whose start values are kept
        std::vector<Binding> bindings;
    };
    StateBindings& bindingsFor(Animator& animator, int layer, int state);
    // Points b at the property on o; what is missing on o when it cannot, else nullptr.
    static const char* bind(ClipProperty property, GameObject& o, Binding& b);
    static float read(const Binding& b);
    static void write(const Binding& b, float v);

    std::vector<StateBindings> states_;
};

}  // namespace engine
