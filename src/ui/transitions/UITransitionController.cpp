/*
 * Covers and uncovers the screen around scene changes with two overlays, a full-screen one driven
 * by an alpha tween and a circular one driven by a scale tween. The static FadeOutAndLoadScene()
 * and FadeIn() find or create the controller, store the request in its fields and start one of
 * four coroutines. Fading out plays the tweens forward and ends by loading the scene; fading in
 * plays them backward and then deactivates the overlays. The controller outlives scene loads, so
 * the same overlays can serve both halves of a transition.
 */
#include "ui/transitions/UITransitionController.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/interface/WidgetTween.h"
#include "platform/scene/Fields.h"
#include "platform/scene/SceneLoader.h"

using engine::TweenAlpha;
using engine::TweenScale;

void UITransitionController::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("fullScreenFade", fullScreenFade);
    v.field("circularScreenFade", circularScreenFade);
    v.field("transitionType", transitionType);
    v.field("transitionDirection", transitionDirection);
    v.field("sceneToTransitionTo", sceneToTransitionTo);
}

void UITransitionController::awake() {
    // Kept across loads because a fade out starts in one scene and its fade in follows in the
    // next, on the same overlays.
    engine::Engine::get().dontDestroyOnLoad(gameObject());
    // Reset on creation, not at start: the first request comes in the frame the controller is
    // made, before its start would hide the overlay that request just showed.
    resetOverlays();
}

void UITransitionController::resetOverlays() {
    if (fullScreenFade) fullScreenFade->setActive(false);
    if (circularScreenFade) circularScreenFade->setActive(false);
    // Set to play backward: an overlay shown before its first play stays out of sight.
    if (fullScreenFade)
        if (auto* t = engine::firstWidgetTween<TweenAlpha>(*fullScreenFade)) t->setFactor(0.0f);
    if (circularScreenFade)
        if (auto* t = engine::firstWidgetTween<TweenScale>(*circularScreenFade)) t->setFactor(0.0f);
}

UITransitionController* UITransitionController::Instance() {
    auto& eng = engine::Engine::get();
    // Looking for an existing controller first keeps repeated requests on one object and one pair
    // of overlays.
    if (auto* c = eng.findObjectOfType<UITransitionController>(true)) return c;
    engine::GameObject* o = engine::instantiate(kTemplate);
    if (!o) return nullptr;
    o->name = kObjectName;
    return o->getComponent<UITransitionController>();
}

void UITransitionController::FadeOutAndLoadScene(const std::string& scene, TransitionType type) {
    UITransitionController* c = Instance();
    if (!c) return;
    c->transitionType = type;
    // The coroutine reads this field at its end, after the fades, so it has to stay unchanged
    // until then.
    c->sceneToTransitionTo = scene;
    c->transitionDirection = TransitionDirection::FadeOut;
    // CircularFade has its own path; any other type takes the full-screen one.
    c->startCoroutine(type == TransitionType::CircularFade ? c->circularFadeOut()
                                                           : c->fullScreenFadeOut());
}

void UITransitionController::FadeIn(TransitionType type) {
    UITransitionController* c = Instance();
    if (!c) return;
    c->transitionType = type;
    c->transitionDirection = TransitionDirection::FadeIn;
    c->startCoroutine(type == TransitionType::CircularFade ? c->circularFadeIn()
                                                           : c->fullScreenFadeIn());
}

float UITransitionController::alphaDuration() const {
    auto* t = fullScreenFade ? engine::firstWidgetTween<TweenAlpha>(*fullScreenFade) : nullptr;
    // A missing overlay or tween counts as 0 s, so the coroutines pass straight through that wait
    // and still reach their last step.
    return t ? t->duration : 0.0f;
}
float UITransitionController::scaleDuration() const {
    auto* t =
        circularScreenFade ? engine::firstWidgetTween<TweenScale>(*circularScreenFade) : nullptr;
    return t ? t->duration : 0.0f;
}
void UITransitionController::playAlpha(bool forward) const {
    if (!fullScreenFade) return;
    if (auto* t = engine::firstWidgetTween<TweenAlpha>(*fullScreenFade)) t->play(forward);
}
void UITransitionController::playScale(bool forward) const {
    if (!circularScreenFade) return;
    if (auto* t = engine::firstWidgetTween<TweenScale>(*circularScreenFade)) t->play(forward);
}

// The overlays run on unscaled widget tweens, so the waits are the tweens' own durations.
engine::Task UITransitionController::fullScreenFadeOut() {
    // Activated before its tween plays, since resetOverlays() leaves the overlay inactive.
    if (fullScreenFade) fullScreenFade->setActive(true);
    playAlpha(true);
    co_await engine::waitEndOfFrame();
    co_await engine::waitSeconds(alphaDuration());
    co_await engine::waitEndOfFrame();
    if (fullScreenFade) fullScreenFade->setActive(false);
    auto load = engine::Engine::get().loadSceneAsync(sceneToTransitionTo);
    // The lambda's copy keeps the load handle alive during the wait. A failed load ends the wait
    // too; testing isDone alone could leave the coroutine waiting for good.
    co_await engine::waitUntil([load] { return load->isDone || load->failed; });
}

engine::Task UITransitionController::fullScreenFadeIn() {
    co_await engine::waitSeconds(0.1f);
    co_await engine::waitEndOfFrame();
    if (fullScreenFade) fullScreenFade->setActive(true);
    playAlpha(false);
    co_await engine::waitEndOfFrame();
    co_await engine::waitSeconds(alphaDuration());
    if (fullScreenFade) fullScreenFade->setActive(false);
}

engine::Task UITransitionController::circularFadeOut() {
    if (circularScreenFade) circularScreenFade->setActive(true);
    playScale(true);
    co_await engine::waitSeconds(scaleDuration());
    co_await engine::waitEndOfFrame();
    // The alpha fade begins once the scale tween has had its time, so the lengths add up: tweens
    // of 0.5 s and 0.3 s would put the load about 0.8 s after the start.
    if (fullScreenFade) fullScreenFade->setActive(true);
    playAlpha(true);
    co_await engine::waitSeconds(alphaDuration());
    co_await engine::waitEndOfFrame();
    // Unlike fullScreenFadeOut(), this leaves both overlays active across the load; a following
    // circularFadeIn() plays them back and takes them down.
    engine::Engine::get().loadScene(sceneToTransitionTo);
}

engine::Task UITransitionController::circularFadeIn() {
    // Both overlays are active before the pause, whereas fullScreenFadeIn() activates its own
    // after it. Overlays left up by circularFadeOut() therefore stay up until the backward play
    // begins.
    if (fullScreenFade) fullScreenFade->setActive(true);
    if (circularScreenFade) circularScreenFade->setActive(true);
    co_await engine::waitSeconds(0.1f);
    co_await engine::waitEndOfFrame();
    playAlpha(false);
    playScale(false);
    // Both tweens run together here, and the wait covers the scale tween alone. The alpha tween
    // must be no longer than that, or it is cut off when the overlays are deactivated below.
    co_await engine::waitSeconds(scaleDuration());
    co_await engine::waitEndOfFrame();
    if (circularScreenFade) circularScreenFade->setActive(false);
    if (fullScreenFade) fullScreenFade->setActive(false);
}
