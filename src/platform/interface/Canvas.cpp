/*
 * Turns the trees of objects under the canvases into flat lists that can be drawn and hit-tested
 * without walking the trees again. Canvases enter a shared list when they wake and leave it when
 * destroyed. Each layout pass clears the shared frame, picks the enabled root canvases, sorts
 * them, resolves each root rectangle for the screen and walks down from it, handing rectangle,
 * alpha, group flags and clip from parent to child. Items and selectables are added during the
 * walk, so their order is the drawing order, and pointers in the frame are only good until the
 * objects change.
 */
#include "platform/interface/Canvas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <typeinfo>

#include "platform/core/GameObject.h"
#include "platform/core/Reset.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/ScrollView.h"
#include "platform/interface/Selectable.h"
#include "platform/media/Input.h"
#include "platform/scene/Fields.h"

namespace engine {

namespace {
std::vector<Canvas*>& canvasList() {
    static std::vector<Canvas*> list;
    return list;
}
InterfaceFrame& frameState() {
    static InterfaceFrame frame;
    return frame;
}
// The list and the frame hold raw pointers to components, so a reset must empty both. The pass
// counter starts again from 0.
ResetHook interfaceReset([] {
    canvasList().clear();
    InterfaceFrame& f = frameState();
    f.canvases.clear();
    f.items.clear();
    f.selectables.clear();
    f.pass = 0;
});
}  // namespace

void Canvas::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("sortOrder", sortOrder);
    v.field("scaleMode", scaleMode);
    v.field("referenceResolution", referenceResolution);
    v.field("matchWidthOrHeight", matchWidthOrHeight);
    // The scale_ member is left out, being a result of the layout pass and not a setting.
    v.field("scaleFactor", scaleFactor);
    v.field("cancelButton", cancelButton);
    v.field("keyboardFocus", keyboardFocus);
}

void Canvas::awake() {
    canvasList().push_back(this);
}

// The list does not own its canvases, so one that stayed here after its destruction would leave
// the next layout pass a dangling pointer.
void Canvas::onDestroy() {
    auto& list = canvasList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

const std::vector<Canvas*>& Canvas::all() {
    return canvasList();
}

float Canvas::scaleFor(Vec2 screen) const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // A reference size of zero or less would make the ratios below meaningless, so the canvas
    // falls back to one pixel per unit.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    if (scaleMode == CanvasScaleMode::Expand)
        return std::min(std::max(screen.x, 1.0f) / referenceResolution.x,
                        std::max(screen.y, 1.0f) / referenceResolution.y);
    // Screen sizes are raised to at least 1, which keeps the logarithm finite and the scale above
    // 0; the layout pass divides by it. For a 3840 x 540 screen, a 1920 x 1080 reference and a
    // match of 0.5, the logs are 1 and -1, their blend is 0 and the scale is 1.
    const float logW = std::log2(std::max(screen.x, 1.0f) / referenceResolution.x);
    const float logH = std::log2(std::max(screen.y, 1.0f) / referenceResolution.y);
    return std::exp2(lerpUnclamped(logW, logH, clamp01(matchWidthOrHeight)));
}

void CanvasGroup::describe(FieldVisitor& v) {
    Component::describe(v);
    v.field("alpha", alpha);
    v.field("interactable", interactable);
    v.field("blocksRaycasts", blocksRaycasts);
}

namespace {

// Which of the interface's types a component is, by its dynamic type, found once per type: the
// layout runs every frame over every component of the interface, and each dynamic_cast that
// fails compares type names.
enum InterfaceKind : std::uint8_t {
    kRectTransform = 1,
    kCanvasGroup = 2,
    kGraphic = 4,
    kOutline = 8,
    kSelectable = 16,
    kScrollView = 32,
    kCanvas = 64,
};

// Returns a mask and not a single kind, since one class may derive from several of these types.
// The casts run the first time a type is met; after that its slot answers.
std::uint8_t kindsOf(Component& c) {
    // Open addressing on the type's address: far fewer component types than slots.
    struct Slot {
        const std::type_info* type = nullptr;
        std::uint8_t kinds = 0;
    };
    static std::array<Slot, 1024> known;
    const std::type_info* type = &typeid(c);
    std::size_t at = (reinterpret_cast<std::uintptr_t>(type) >> 4) % known.size();
    // Stops at the type's own slot, at the first empty one, which is where a new type is stored,
    // or after trying every slot once.
    for (std::size_t probe = 0; probe < known.size(); ++probe, at = (at + 1) % known.size()) {
        if (known[at].type == type) return known[at].kinds;
        if (!known[at].type) break;
    }
    std::uint8_t kinds = 0;
    if (dynamic_cast<RectTransform*>(&c)) kinds |= kRectTransform;
    if (dynamic_cast<CanvasGroup*>(&c)) kinds |= kCanvasGroup;
    if (dynamic_cast<Graphic*>(&c)) kinds |= kGraphic;
    if (dynamic_cast<Outline*>(&c)) kinds |= kOutline;
    if (dynamic_cast<Selectable*>(&c)) kinds |= kSelectable;
    if (dynamic_cast<ScrollView*>(&c)) kinds |= kScrollView;
    if (dynamic_cast<Canvas*>(&c)) kinds |= kCanvas;
    if (!known[at].type) known[at] = {type, kinds};  // a full table only stops remembering
    return kinds;
}

// GameObject::getComponent<T>, asking dynamic_cast only of the components that are a T.
template <class T>
T* componentOf(const GameObject& o, std::uint8_t kind) {
    for (const auto& c : o.components()) {
        // The mask test comes first because it is cheap and rejects components of other types
        // before the cast. Disabled components are still returned, so callers check enabled()
        // themselves.
        if (!(kindsOf(*c) & kind) || c->destroyPending()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

}  // namespace

// The pass itself: a walk of each root canvas's tree, parents before children, siblings in order.
struct InterfaceLayout {
    InterfaceFrame& out;
    Canvas* canvas = nullptr;

    // Passed by value, so what one object adds reaches its own descendants and not its siblings.
    // The two pointers refer to a RectTransform's results or to the locals of layoutInterface,
    // which outlive the walk.
    struct State {
        const Rect* rect;
        const Affine2* toScreen;
        RectTransform* owner;  // the rectangle children of a plain object resolve against
        float alpha;
        bool interactable;
        bool blocks;
        bool clipped;
        Rect clip;
    };

    void node(GameObject& o, State s, bool root) {
        RectTransform* rt = nullptr;
        CanvasGroup* group = nullptr;
        Graphic* graphic = nullptr;
        Outline* outline = nullptr;
        Selectable* selectable = nullptr;
        ScrollView* scroll = nullptr;
        // One walk over the components instead of a search per type.
        for (const auto& c : o.components()) {
            Component* p = c.get();
            if (!p->alive() || p->destroyPending()) continue;
            const std::uint8_t kinds = kindsOf(*p);
            if (!kinds) continue;
            // The first component of each type counts. For groups and outlines it is the first
            // enabled one, so a disabled one does not hide another behind it.
            if (!rt && (kinds & kRectTransform)) rt = dynamic_cast<RectTransform*>(p);
            if (kinds & kCanvasGroup)
                if (auto* g = dynamic_cast<CanvasGroup*>(p); g && !group && g->enabled()) group = g;
            if (kinds & kGraphic)
                if (auto* g = dynamic_cast<Graphic*>(p); g && !graphic) graphic = g;
            if (kinds & kOutline)
                if (auto* l = dynamic_cast<Outline*>(p); l && !outline && l->enabled()) outline = l;
            if (kinds & kSelectable)
                if (auto* l = dynamic_cast<Selectable*>(p); l && !selectable) selectable = l;
            if (kinds & kScrollView)
                if (auto* l = dynamic_cast<ScrollView*>(p); l && !scroll) scroll = l;
        }
        // The root's rectangle was already set by resolveRoot, from the screen and not from a
        // parent. Other rectangles need the parent's result, which is why parents are visited
        // first.
        if (!root && rt) {
            rt->resolve(*s.rect, *s.toScreen);
        }
        // An object without a RectTransform skips this, and its children resolve against the
        // nearest rectangle above.
        if (rt) {
            s.rect = &rt->rect();
            s.toScreen = &rt->localToScreen();
            s.owner = rt;
        }
        // Applied before the items are added, so a group also affects graphics and selectables on
        // its own object. Two nested groups of alpha 0.5 give 0.25.
        if (group) {
            s.alpha *= group->alpha;
            s.interactable = s.interactable && group->interactable;
            s.blocks = s.blocks && group->blocksRaycasts;
        }
        // A scroll view shows its content only inside its viewport (itself unless it names one).
        auto clipBy = [&s](const RectTransform& view) {
            const Rect b = view.screenBounds();
            // Nested viewports narrow the clip to the area they share; the first one sets it.
            s.clip = s.clipped ? s.clip.intersect(b) : b;
            s.clipped = true;
        };
        // Added before the children, so they draw over it, and before clipBy runs below, so a
        // viewport's own graphic is clipped by outer viewports but not by itself. With no
        // rectangle on the object or above it there is nowhere to draw, and the graphic is left
        // out.
        if (graphic && graphic->enabled() && s.owner) {
            InterfaceItem item;
            item.graphic = graphic;
            item.rect = s.owner;
            item.outline = outline;
            item.canvas = canvas;
            item.alpha = s.alpha;
            item.raycast = graphic->raycastTarget && s.blocks;
            item.clipped = s.clipped;
            item.clip = s.clip;
            out.items.push_back(item);
        }
        // A selectable blocked by a group is still recorded, with the flag, so that readers can
        // tell it from one that is absent.
        if (selectable && selectable->enabled())
            out.selectables.push_back({selectable, canvas, s.interactable, s.alpha});
        if (scroll && scroll->enabled()) {
            RectTransform* view = scroll->viewport.get();
            if ((!view || view == rt) && rt) clipBy(*rt);
        }
        if (rt && o.transform().parent()) {
            // A viewport that is a child of its scroll view clips when it is reached.
            if (auto* ps =
                    componentOf<ScrollView>(*o.transform().parent()->gameObject(), kScrollView);
                ps && ps->enabled() && ps->viewport.get() == rt)
                clipBy(*rt);
        }
        for (Transform* child : o.transform().children()) {
            GameObject& g = *child->gameObject();
            if (!g.activeInHierarchy() || g.destroyPending()) continue;
            // A disabled nested canvas hides its whole subtree. An enabled one is walked like any
            // other object, and its sortOrder plays no part.
            if (auto* nested = componentOf<Canvas>(g, kCanvas); nested && !nested->enabled())
                continue;
            node(g, s, false);
        }
    }
};

const InterfaceFrame& interfaceFrame() {
    return frameState();
}

void layoutInterface() {
    layoutInterface(
        {static_cast<float>(input().screenWidth()), static_cast<float>(input().screenHeight())});
}

void layoutInterface(Vec2 screen) {
    InterfaceFrame& f = frameState();
    f.screen = screen;
    f.canvases.clear();
    f.items.clear();
    f.selectables.clear();
    // Counted even when there are no canvases, and after the lists are cleared, so the frame is
    // then empty and not left over from the last pass.
    ++f.pass;
    if (canvasList().empty()) return;

    // Root canvases only; a canvas inside another is laid out as part of it.
    static std::vector<Canvas*> roots;
    roots.clear();
    for (Canvas* c : canvasList()) {
        if (!c->alive() || c->destroyPending() || !c->isActiveAndEnabled()) continue;
        const Transform* p = c->transform().parent();
        if (p && p->gameObject()->getComponentInParent<Canvas>()) continue;
        roots.push_back(c);
    }
    // Stable, by insertion: a handful of canvases, and std::stable_sort would allocate.
    for (std::size_t i = 1; i < roots.size(); ++i)
        for (std::size_t j = i; j > 0 && roots[j]->sortOrder < roots[j - 1]->sortOrder; --j)
            std::swap(roots[j], roots[j - 1]);

    for (Canvas* c : roots) {
        const float scale = c->scaleFor(screen);
        c->setCurrentScale(scale);
        GameObject& o = *c->gameObject();
        RectTransform* rt = o.getComponent<RectTransform>();
        // Groups above the canvas object itself are not part of the interface.
        InterfaceLayout::State s{};
        // The root rectangle is in canvas units: a 3840 x 2160 screen at scale 2 gives 1920 x
        // 1080, and rootToScreen multiplies by 2 to get back to pixels.
        Rect rootRect{0.0f, 0.0f, screen.x / scale, screen.y / scale};
        Affine2 rootToScreen{scale, 0.0f, 0.0f, scale, 0.0f, 0.0f};
        if (rt) rt->resolveRoot(screen, scale);
        s.rect = rt ? &rt->rect() : &rootRect;
        s.toScreen = rt ? &rt->localToScreen() : &rootToScreen;
        s.owner = rt;
        s.alpha = 1.0f;
        s.interactable = true;
        s.blocks = true;
        InterfaceCanvasRange range{c, f.items.size(), 0};
        InterfaceLayout walk{f, c};
        walk.node(o, s, true);
        // The range is whatever the walk added: with 12 items before and 20 after, first is 12 and
        // count is 8.
        range.count = f.items.size() - range.first;
        f.canvases.push_back(range);
    }
}

// Reads the components directly on the way up to the top of the hierarchy, so it needs no layout
// pass. The object's own groups count too.
GroupState groupStateOf(const GameObject& object) {
    GroupState s;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            if (!(kindsOf(*c) & kCanvasGroup) || c->destroyPending()) continue;
            const auto* g = dynamic_cast<const CanvasGroup*>(c.get());
            if (!g || !g->enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
        }
    }
    return s;
}

}  // namespace engine
