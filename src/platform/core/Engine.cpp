/*
 * Runs the engine's frame: it advances the clocks, calls the component hooks in a fixed order, and
 * owns every registered object from adopt() to its removal. step() is the centre, and the other
 * parts feed it through queues: queueStart() fills the list that runPendingStarts() empties, and
 * destroy() marks what collectDestroyed() takes apart at the end of the frame. An object's slot_
 * is its index in objects_, and the hooked_ lists hold raw pointers in the same order, so adding
 * and compacting must keep all three in step. Hooks may create, destroy or load while a pass is
 * running, which is why the loops here go by index, take snapshots and swap queues out before
 * calling user code.
 */
#include "platform/core/Engine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/animation/Tween.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/interface/Canvas.h"
#include "platform/interface/EventSystem.h"

namespace engine {

namespace {
constexpr double kFixedFrame = 1.0 / 60.0;
}  // namespace

// An engine must exist, because get() dereferences the current one without a check.
Time& time() {
    return Engine::get().time();
}

Engine::Engine(ClockMode clock) : clock_(clock) {
    const bool replacing = current_ != nullptr;
    current_ = this;
    resetStatics();  // before the report below, which would be cleared with the log
    if (replacing) log().error("Engine: a second engine was created; the first one is replaced");
    dataDir_ = defaultDataDir();
    // adopt() falls back to the active scene, so there has to be one before the first object is
    // created.
    activeScene_ = createScene("Untitled");
}

namespace {
// A function-local static is built on first use, so the directory can be set even while other
// statics are still being initialised.
std::string& defaultDataDirSlot() {
    static std::string dir;
    return dir;
}
}  // namespace

void Engine::setDefaultDataDir(std::string dir) {
    defaultDataDirSlot() = std::move(dir);
}

const std::string& Engine::defaultDataDir() {
    return defaultDataDirSlot();
}

Engine::~Engine() {
    // Sequences stop before the hooks run, so none outlives its objects. The second stopAll()
    // below takes those that an onDestroy() started.
    coroutines_.stopAll();
    // Index loop: an onDestroy may still create objects (an effect on death); they go too.
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i]->alive()) destroyHierarchyNow(*objects_[i]);
    coroutines_.stopAll();
    // These lists point into objects_, so they are emptied before the objects are freed.
    for (auto& list : hooked_) list.clear();
    objects_.clear();
    // An engine that was replaced earlier must not clear the pointer to its successor.
    if (current_ == this) current_ = nullptr;
}

// Frames ---------------------------------------------------------------------------------------

double Engine::DecimalOf::operator()(float v) {
    // Bits are compared instead of values, so a NaN matches itself and is converted just once.
    const auto b = std::bit_cast<std::uint32_t>(v);
    if (!known || b != bits) {
        bits = b;
        value = toDecimalDouble(v);
        known = true;
    }
    return value;
}

void Engine::frame() {
    // With the FixedFrames clock this value reaches only unscaledDeltaTime, since step() derives
    // both clocks from the frame count.
    step(fixedFrameRate_ == 60 ? kFixedFrame : 1.0 / fixedFrameRate_);
}

void Engine::frame(double realSeconds) {
    if (clock_ == ClockMode::FixedFrames) {
        frame();
        return;
    }
    const double cap = static_cast<double>(time_.maximumDeltaTime);
    // With a maximumDeltaTime of 0.25, a stall of 3 s counts as 0.25 s, and a negative duration
    // counts as 0.
    step(std::min(std::max(realSeconds, 0.0), cap));
}

void Engine::step(double unscaledDelta) {
    // Counted before the clocks are computed, so the first frame ends at 1/rate and not at 0.
    ++time_.frameCount;
    // A negative time scale counts as 0: the game clock can stand still but not run backwards.
    const float scale = std::max(time_.timeScale, 0.0f);
    if (scale != clockScale_) {  // a new time scale starts a new base
        scaledBase_ = clockScaled_;
        // The frame now running already uses the new scale, hence the minus one. At 60 frames per
        // second, a change from 1 to 0.5 before frame 61 gives base 1.0 and base frame 60, so the
        // clock becomes 1.0 + 1 * 0.5 / 60.
        scaledBaseFrame_ = time_.frameCount - 1;
        clockScale_ = scale;
    }
    const double before = clockScaled_;
    if (clock_ == ClockMode::FixedFrames) {
        // Headless frames take their clocks from the frame count, so rounding never accumulates.
        const double rate = fixedFrameRate_;
        clockUnscaled_ = static_cast<double>(time_.frameCount) / rate;
        clockScaled_ = scaledBase_ + static_cast<double>(time_.frameCount - scaledBaseFrame_) *
                                         scaleDecimal_(scale) / rate;
    } else {
        clockUnscaled_ += unscaledDelta;
        clockScaled_ += unscaledDelta * scaleDecimal_(scale);
    }
    // Taken as the difference of the clock, so the deltas handed out add up to the clock itself.
    const double scaledDelta = clockScaled_ - before;

    // 1. Due fixed steps. A cap keeps a slow frame from snowballing into ever more steps.
    const double fixedDelta = fixedDeltaDecimal_(time_.fixedDeltaTime);
    // A new step length counts from the last step taken, so past steps are not recomputed with it.
    // After ten steps of 0.02 the fixed clock is at 0.2, and with a new length of 0.01 the next
    // step is due at 0.21. The length is read once per frame, so a change made in fixedUpdate()
    // moves the deadlines from the next frame on.
    if (fixedDelta != fixedDelta_) {
        fixedBase_ = fixedClock_;
        fixedBaseSteps_ = 0;
        fixedDelta_ = fixedDelta;
    }
    // For a maximumDeltaTime of 0.25 and steps of 0.02 this is ceil(12.5) + 1 = 14. A step length
    // of zero or less turns fixed steps off.
    const int maxSteps = fixedDelta > 0.0
                             ? static_cast<int>(std::ceil(
                                   static_cast<double>(time_.maximumDeltaTime) / fixedDelta)) +
                                   1
                             : 0;
    int steps = 0;
    while (fixedDelta > 0.0 &&
           deadlineReached(clockScaled_,
                           fixedBase_ + static_cast<double>(fixedBaseSteps_ + 1) * fixedDelta)) {
        if (steps == maxSteps) {
            // Moving the base to the game clock makes the next step due one full step length from
            // now.
            fixedClock_ = fixedBase_ = clockScaled_;  // drop the backlog
            fixedBaseSteps_ = 0;
            break;
        }
        ++fixedBaseSteps_;
        // Multiplied out from the base instead of summed, so many steps do not pile up rounding
        // errors.
        fixedClock_ = fixedBase_ + static_cast<double>(fixedBaseSteps_) * fixedDelta;
        ++steps;
        ++time_.fixedStepCount;
        time_.fixedTime = static_cast<float>(fixedClock_);
        // Inside fixedUpdate() both time and deltaTime describe the step. The frame's own values
        // are written after the loop for this reason, and writing them earlier would let the steps
        // overwrite them.
        time_.time = time_.fixedTime;
        time_.deltaTime = time_.fixedDeltaTime;
        time_.inFixedTimeStep = true;
        runFixedStep();
        time_.inFixedTimeStep = false;
    }

    time_.unscaledDeltaTime = static_cast<float>(unscaledDelta);
    time_.unscaledTime = static_cast<float>(clockUnscaled_);
    time_.deltaTime = static_cast<float>(scaledDelta);
    time_.time = static_cast<float>(clockScaled_);

    if (inputHook) inputHook();  // 2
    eventSystem().process();     // 2b: the interface takes its touches and keys first
    runPendingStarts();          // 3
    forEachActive(Component::UpdateHook, [](Component& c) { c.update(); });          // 4
    tweens().update(time_.deltaTime, time_.unscaledDeltaTime);                       // 4b
    coroutines_.resumeFramePhase();                                                  // 5
    forEachActive(Component::LateUpdateHook, [](Component& c) { c.lateUpdate(); });  // 6
    if (drawHook) {                                                                  // 7
        if (!Canvas::all().empty()) layoutInterface();
        drawHook();
    }
    coroutines_.resumeEndOfFramePhase();  // 8
    // This only marks what is due. collectDestroyed() must follow it for those objects to go in
    // the same frame.
    runDelayedDestroys();                 // 9
    collectDestroyed();
    applyPendingSceneLoads();  // 10
}

void Engine::runFixedStep() {
    // Every step begins with this, so a component created in one step can start and take part in
    // the next; the pass skips those that have not started.
    runPendingStarts();
    forEachActive(Component::FixedUpdateHook, [](Component& c) { c.fixedUpdate(); });
}

namespace {
// Maps one hook flag to its index in hooked_. It expects a single flag, as anything but the first
// two lands in slot 2.
int hookSlot(std::uint8_t which) {
    return which == Component::FixedUpdateHook ? 0 : which == Component::UpdateHook ? 1 : 2;
}
}  // namespace

template <class Hook>
void Engine::visitComponents(GameObject& o, std::uint8_t which, Hook& hook) {
    if (!o.alive() || o.destroyPending_ || !o.activeInHierarchy_) return;
    const std::size_t m = o.components_.size();
    // The count taken before the loop leaves out components that a hook adds, and the second bound
    // covers a list that has become shorter.
    for (std::size_t j = 0; j < m && j < o.components_.size(); ++j) {
        Component& c = *o.components_[j];
        if ((c.hooks_ & which) && c.enabled_ && c.started_ && !c.destroyPending_ && c.alive())
            hook(c);
        // Once a hook deactivates or destroys its own object, the remaining components get no call
        // in this pass.
        if (!o.activeInHierarchy_ || o.destroyPending_) break;
    }
}

template <class Hook>
void Engine::forEachActive(std::uint8_t which, Hook hook) {
    // Objects and components created during the pass wait for the next one.
    const std::size_t n = objects_.size();
    // Rebuilt only when no pass is running, because an outer pass would still be going through
    // these same lists by index.
    if (hookedStale_ && passesRunning_ == 0) rebuildHooked();
    const std::vector<GameObject*>& list = hooked_[hookSlot(which)];
    // A changed count after a visit means collectDestroyed() has erased entries from the list, so
    // k no longer marks the same place in it.
    const std::uint64_t compactions = compactions_;
    ++passesRunning_;
    // By index and with the size read anew, since adopt() may append to this very list while a
    // hook runs.
    for (std::size_t k = 0; k < list.size(); ++k) {
        GameObject& o = *list[k];
        const std::size_t slot = o.slot_;
        // The list is in slot order, so the first object past the snapshot means that all the rest
        // are new as well.
        if (slot >= n) break;
        visitComponents(o, which, hook);
        if (compactions_ == compactions) continue;
        // A loadSceneNow() from a hook collected the objects at once: go on through the
        // compacted list from the same place, as a walk of every object would.
        for (std::size_t i = slot + 1; i < n && i < objects_.size(); ++i)
            if (objects_[i]->stepHooks_ & which) visitComponents(*objects_[i], which, hook);
        break;
    }
    --passesRunning_;
}

// The gained flags must be new to the object: it is inserted without a check for an entry already
// there, and a second entry would call its hooks twice per pass.
void Engine::hooksGained(GameObject& o, std::uint8_t gained) {
    // An object of an engine that another has since replaced is not this one's to list.
    if (o.slot_ >= objects_.size() || objects_[o.slot_].get() != &o) return;
    if (passesRunning_ > 0) {
        // Its new components have not started, so the running pass may go on without it.
        hookedStale_ = true;
        return;
    }
    for (std::uint8_t which :
         {Component::FixedUpdateHook, Component::UpdateHook, Component::LateUpdateHook}) {
        if (!(gained & which)) continue;
        std::vector<GameObject*>& list = hooked_[hookSlot(which)];
        // Finds the place that keeps slot order: with slots 2, 5 and 9 listed, an object in slot 6
        // goes in before 9.
        const auto at =
            std::lower_bound(list.begin(), list.end(), o.slot_,
                             [](const GameObject* a, std::size_t slot) { return a->slot_ < slot; });
        list.insert(at, &o);
    }
}

void Engine::rebuildHooked() {
    hookedStale_ = false;
    for (auto& list : hooked_) list.clear();
    // Walking objects_ in order yields lists already sorted by slot, which forEachActive() and the
    // binary search in hooksGained() depend on.
    for (const auto& o : objects_)
        for (std::uint8_t which :
             {Component::FixedUpdateHook, Component::UpdateHook, Component::LateUpdateHook})
            if (o->stepHooks_ & which) hooked_[hookSlot(which)].push_back(o.get());
}

void Engine::queueStart(Component& c) {
    // The flag keeps a component from being queued twice, for example when it is disabled and
    // enabled again before its start.
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    pendingStart_.emplace_back(&c);
}

void Engine::runPendingStarts() {
    // start() may create objects whose components start in the same pass.
    while (!pendingStart_.empty()) {
        std::vector<Ref<Component>> batch;
        // The batch is swapped out because start() may queue more components, which would
        // otherwise grow the vector being walked.
        batch.swap(pendingStart_);
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            // Cleared before the checks below, so a component skipped while disabled can be queued
            // again later.
            c->startQueued_ = false;
            if (c->started_ || !c->isActiveAndEnabled()) continue;  // queued again on enable
            // An object destroyed before its first frame never starts.
            if (c->gameObject()->destroyPending()) continue;
            // Set before the call, so that nothing done inside start() can queue or start the
            // component a second time.
            c->started_ = true;
            c->start();
        }
    }
}

// Objects ---------------------------------------------------------------------------------------

GameObject* Engine::createObject(std::string name, Transform* parent) {
    std::vector<std::unique_ptr<GameObject>> one;
    one.push_back(std::make_unique<GameObject>(std::move(name)));
    GameObject* raw = one.back().get();
    // The parent is set before adopt(), which derives the active state from it and then runs
    // awake().
    if (parent) raw->transform().setParent(parent, false);
    adopt(std::move(one), parent ? parent->gameObject()->scene() : nullptr);
    return raw;
}

void Engine::adopt(std::vector<std::unique_ptr<GameObject>> built, Scene* scene) {
    if (!scene) scene = activeScene_;
    const std::size_t first = objects_.size();
    for (auto& o : built) {
        o->scene_ = scene;
        o->registered_ = true;
        // Taken just before the push, so it equals the index the object is about to get.
        o->slot_ = objects_.size();
        for (std::uint8_t which :
             {Component::FixedUpdateHook, Component::UpdateHook, Component::LateUpdateHook})
            if (o->stepHooks_ & which) hooked_[hookSlot(which)].push_back(o.get());
        objects_.push_back(std::move(o));
    }
    // Active state first for the whole batch, so awake() sees a consistent hierarchy.
    for (std::size_t i = first; i < objects_.size(); ++i) {
        GameObject& o = *objects_[i];
        const Transform* p = o.transform_.parent();
        // Reads the parent's result, which is why parents must come before their children in the
        // batch. In the other order a child would see a flag not yet computed.
        o.activeInHierarchy_ = o.activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
    }
    // Objects that an awake() creates pass through an adopt() call of their own, which activates
    // them, so this loop stops at its own batch.
    const std::size_t last = objects_.size();
    for (std::size_t i = first; i < last; ++i) {
        GameObject& o = *objects_[i];
        // An earlier awake() in the batch may have destroyed or deactivated this object.
        if (!o.alive() || !o.activeInHierarchy_) continue;
        for (std::size_t j = 0; j < o.components_.size(); ++j)
            o.activateComponent(*o.components_[j]);
    }
}

void Engine::destroy(GameObject* object, float delay) {
    if (!object || !object->alive()) return;
    if (delay > 0.0f) {
        // The deadline is on the game clock, so a time scale of 0 holds it back. Nothing is marked
        // yet: the children that go are those the object has when the delay ends.
        delayed_.push_back({Ref<GameObject>(object), {}, clockScaled_ + toDecimalDouble(delay)});
        return;
    }
    // Listed once however often it is called. The children are still walked on a repeated call, so
    // one attached in the meantime is marked too.
    if (!object->destroyPending_) doomedObjects_.emplace_back(object);
    object->destroyPending_ = true;
    for (Transform* child : object->transform().children()) destroy(child->gameObject());
    anyDestroyed_ = true;
}

void Engine::destroy(Component* component, float delay) {
    if (!component || !component->alive()) return;
    if (delay > 0.0f) {
        delayed_.push_back({{}, Ref<Component>(component), clockScaled_ + toDecimalDouble(delay)});
        return;
    }
    // Its object stays alive, and the component remains in the object's list until
    // collectDestroyed() erases it.
    if (!component->destroyPending_) doomedComponents_.emplace_back(component);
    component->destroyPending_ = true;
    anyDestroyed_ = true;
}

void Engine::destroyImmediate(GameObject* object) {
    if (!object || !object->alive()) return;
    destroyHierarchyNow(*object);
    // Nothing was added to the doomed lists, so without this flag collectDestroyed() would return
    // early and the dead object would keep its slot.
    anyDestroyed_ = true;
}

void Engine::destroyHierarchyNow(GameObject& object) {
    // Children first, so a parent's onDestroy never finds a half-destroyed child.
    while (!object.transform_.children_.empty()) {
        GameObject* child = object.transform_.children_.back()->gameObject_;
        destroyHierarchyNow(*child);
    }
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.alive()) destroyComponentNow(c);
    }
    if (object.transform_.parent_) object.transform_.parent_->detachChild(&object.transform_);
    object.transform_.parent_ = nullptr;
    object.markDead();
    // Keeps the lowest slot freed, where compaction begins: deaths in slots 7 and 3 leave 3.
    // Objects that were not registered have no slot to give up.
    if (object.registered_) firstDeadSlot_ = std::min(firstDeadSlot_, object.slot_);
}

void Engine::destroyComponentNow(Component& c) {
    if (c.enableCalled_) {
        // Cleared before the call, so destroying the component again from inside onDisable() does
        // not run the hook twice.
        c.enableCalled_ = false;
        c.onDisable();
    }
    // A component that was not woken gets no onDestroy(), so the two hooks stay paired.
    if (c.awoken_) c.onDestroy();
    // Comes after the hooks, so sequences they start for this component are stopped as well.
    coroutines_.stopOwnedBy(&c);
    c.markDead();
}

void Engine::runDelayedDestroys() {
    if (delayed_.empty()) return;
    std::vector<DelayedDestroy> due;
    // Entries still waiting move to the front, and both groups keep their order. With the clock at
    // 5 and deadlines 4, 9 and 3, the 9 stays and 4 and then 3 are carried out.
    auto it = std::stable_partition(delayed_.begin(), delayed_.end(), [&](const DelayedDestroy& d) {
        return !deadlineReached(clockScaled_, d.at);
    });
    due.assign(std::make_move_iterator(it), std::make_move_iterator(delayed_.end()));
    delayed_.erase(it, delayed_.end());
    for (auto& d : due) {
        if (GameObject* o = d.object.get()) destroy(o);
        if (Component* c = d.component.get()) destroy(c);
    }
}

void Engine::collectDestroyed() {
    if (!anyDestroyed_) return;
    anyDestroyed_ = false;
    // Destroyed in the order of the object list (then of each object's components), whatever
    // order they were marked in, so the hooks run in the same order on every run.
    auto slotOf = [](const GameObject* o) { return o->registered_ ? o->slot_ : SIZE_MAX; };
    // Hooks may destroy more; repeat until the frame is clean.
    while (!doomedObjects_.empty() || !doomedComponents_.empty()) {
        std::vector<GameObject*> objects;
        for (const Ref<GameObject>& r : doomedObjects_)
            if (GameObject* o = r.get(); o && o->registered_) objects.push_back(o);
        // Emptied before any hook runs, so whatever the hooks destroy is collected for the next
        // round of the loop.
        doomedObjects_.clear();
        std::sort(objects.begin(), objects.end(),
                  [&](const GameObject* a, const GameObject* b) { return slotOf(a) < slotOf(b); });
        // An object may have died already as the child of an earlier one, so each is checked again
        // just before its turn.
        for (GameObject* o : objects)
            if (o->alive() && o->destroyPending_) destroyHierarchyNow(*o);

        struct Doomed {
            Component* c;
            std::size_t slot, index;
        };
        std::vector<Doomed> components;
        // Gathered after the objects are done, so components that went with their object drop out
        // here.
        for (const Ref<Component>& r : doomedComponents_) {
            Component* c = r.get();
            GameObject* o = c ? c->gameObject_ : nullptr;
            if (!o || !o->alive() || !o->registered_) continue;
            const auto& cs = o->components_;
            const auto at =
                std::find_if(cs.begin(), cs.end(), [c](const auto& p) { return p.get() == c; });
            components.push_back({c, o->slot_, static_cast<std::size_t>(at - cs.begin())});
        }
        doomedComponents_.clear();
        std::sort(components.begin(), components.end(), [](const Doomed& a, const Doomed& b) {
            return a.slot != b.slot ? a.slot < b.slot : a.index < b.index;
        });
        for (const Doomed& d : components) {
            if (!d.c->alive() || !d.c->destroyPending_) continue;
            // The component is only dead at this point. Its object is noted so that the erasing
            // can wait until no more hooks will run.
            lostComponents_.emplace_back(d.c->gameObject_);
            destroyComponentNow(*d.c);
        }
    }
    anyDestroyed_ = false;

    for (const Ref<GameObject>& r : lostComponents_)
        if (GameObject* o = r.get(); o && o->alive()) {
            // An object that lost two components is listed twice, and the second time finds
            // nothing left to erase.
            auto& cs = o->components_;
            cs.erase(
                std::remove_if(cs.begin(), cs.end(), [](const auto& c) { return !c->alive(); }),
                cs.end());
        }
    lostComponents_.clear();
    // No registered object died, only components at most, so the slots and the hooked_ lists stay
    // as they are.
    if (firstDeadSlot_ >= objects_.size()) {
        firstDeadSlot_ = SIZE_MAX;
        return;
    }
    // Must come before the compaction, which frees the objects these pointers are tested through.
    for (auto& list : hooked_) std::erase_if(list, [](const GameObject* o) { return !o->alive(); });
    ++compactions_;
    // Only the part of the list from the first dead object moves.
    std::size_t kept = firstDeadSlot_;
    // With slots 3 and 5 dead out of seven, the object in 4 moves to 3 and the one in 6 to 4, and
    // the list shrinks to five. Moving into a slot frees the dead object there, and slot_ is
    // updated to match.
    for (std::size_t i = firstDeadSlot_; i < objects_.size(); ++i) {
        if (!objects_[i]->alive()) continue;
        if (kept != i) objects_[kept] = std::move(objects_[i]);
        objects_[kept]->slot_ = kept;
        ++kept;
    }
    objects_.resize(kept);
    firstDeadSlot_ = SIZE_MAX;
}

void Engine::dontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Calling this on a child keeps its whole tree, since unloadSceneObjects() decides by the
    // scene of the root.
    GameObject* root = object->transform().root()->gameObject();
    if (!keptScene_) {
        scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
        keptScene_ = scenes_.back().get();
    }
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->scene_ = keptScene_;
        for (Transform* c : o->transform().children()) stack.push_back(c->gameObject());
    }
}

GameObject* Engine::find(std::string_view nameOrPath) const {
    const bool rootOnly = nameOrPath.starts_with('/');  // "/Level": a root named Level
    if (rootOnly) nameOrPath.remove_prefix(1);
    // "Level/Ground/Rock" is split into the root name "Level" and the path "Ground/Rock" searched
    // below it. If one root of that name lacks the path, the search goes on to the next. A name
    // without a slash matches at any depth, and the first in list order wins.
    const auto slash = nameOrPath.find('/');
    for (const auto& o : objects_) {
        if (!usable(*o, false)) continue;
        if (slash == std::string_view::npos) {
            if (o->name == nameOrPath && (!rootOnly || !o->transform().parent())) return o.get();
        } else if (!o->transform().parent() && o->name == nameOrPath.substr(0, slash)) {
            if (Transform* t = o->transform().find(nameOrPath.substr(slash + 1));
                t && t->gameObject()->activeInHierarchy())
                return t->gameObject();
        }
    }
    return nullptr;
}

Scene* Engine::createScene(const std::string& name) {
    // Scenes are held by pointer, so the Scene* returned stays valid as the vector grows.
    scenes_.push_back(std::make_unique<Scene>(name));
    return scenes_.back().get();
}

Scene* Engine::sceneByName(const std::string& name) const {
    for (const auto& s : scenes_)
        if (s->name == name && s->isLoaded) return s.get();
    return nullptr;
}

void Engine::unloadSceneObjects(Scene* scene) {
    // Only roots are picked, because destroy() marks their children with them. It does not change
    // objects_, so the loop can walk the list directly.
    for (auto& o : objects_)
        if (o->alive() && o->scene_ == scene && !o->transform().parent()) destroy(o.get());
    // Destroyed at once: the scene's objects must be gone before the next one starts.
    collectDestroyed();
}

}  // namespace engine
