/*
 * Runs the small moving parts of the classic menus. A background drifts toward a target colour,
 * switches flip and animate, the settings panel loads stored preferences into its switches and
 * passes changes on, and page dots are built once and then recoloured by sprite. A settings
 * handler reads its switch's current value, so the switch must be flipped before the handler runs.
 */
#include "ui/classic/MenuPieces.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/TextLabel.h"
#include "platform/interface/WidgetTween.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Operations.h"
#include "platform/scene/SceneLoader.h"
#include "presentation/SoundManager.h"
#include "progression/PrefsManager.h"
#include "toolkit/ScriptableSingleton.h"

using engine::Rgba;

void AnimatedBackground::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("bgRenderer", bgRenderer);
    v.field("targetColor", targetColor);
    v.field("originalColor", originalColor);
    v.field("duration", duration);
}

// Target and original both begin as the graphic's own colour, so nothing visibly changes until
// another target is set.
void AnimatedBackground::start() {
    if (!bgRenderer) return;
    targetColor = bgRenderer->color;
    originalColor = bgRenderer->color;
}

// With length 10, t = 5 gives 0.5, t = 10 gives 1, and t = 15 folds back to 0.5. A length of 0 or
// less returns 0, which avoids dividing by zero.
float AnimatedBackground::pingPongFraction(float t, float length) {
    if (length <= 0.0f) return 0.0f;
    const float phase = std::fmod(t, 2.0f * length);
    return (phase <= length ? phase : 2.0f * length - phase) / length;
}

void AnimatedBackground::update() {
    if (!bgRenderer) return;
    const float f = pingPongFraction(engine::Engine::get().time().time, duration);
    // The blend starts from the current colour, so f is the share of the remaining difference
    // covered this frame; at f = 0 the colour holds.
    bgRenderer->color = engine::lerp(bgRenderer->color, targetColor, f);
}

void AnimatedBackground::SetRendererColor(Rgba c) {
    targetColor = c;
    // Slower than the default 10: the fraction now takes 50 seconds to climb from 0 to 1.
    duration = 50.0f;
}

void VersionNumber::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("label", label);
}
void VersionNumber::awake() {
    if (label) label->text = Orvik::versionString();
}

void Toggle::describe(engine::FieldVisitor& v) {
    GUIElement::describe(v);
    v.field("topLabel", topLabel);
    v.field("bottomLabel", bottomLabel);
    v.field("on", on);
}

// The switch's tweens may sit on its knob rather than on the toggle itself.
void Toggle::animate(bool instant) {
    for (engine::WidgetTween* t :
         gameObject()->getComponentsInChildren<engine::WidgetTween>(true)) {
        // Other kinds of tween below the toggle are left alone.
        if (!dynamic_cast<engine::TweenColor*>(t) && !dynamic_cast<engine::TweenPosition*>(t))
            continue;
        if (instant) {
            // Factor 0 is the on position and 1 the off position, so the animated branch plays
            // forward when switching off.
            t->setFactor(on ? 0.0f : 1.0f);
        } else {
            t->play(!on);
        }
    }
}

// Jumps straight to the position without playing the tweens, which suits filling in a stored
// value.
void Toggle::SetOn(bool isOn) {
    on = isOn;
    animate(true);
}
void Toggle::SetText(const std::string& text) {
    if (topLabel) topLabel->text = text;
    if (bottomLabel) bottomLabel->text = text;
}
// The value changes before animate reads it, so the tweens head for the new state.
void Toggle::Toggled() {
    on = !on;
    animate(false);
}

void SettingsController::describe(engine::FieldVisitor& v) {
    GUIElement::describe(v);
    v.field("soundToggle", soundToggle);
    v.field("musicToggle", musicToggle);
    v.field("bloodToggle", bloodToggle);
}

// A preference that was never stored counts as on. SetOn moves the switches without calling the
// handlers below, so loading does not write preferences back or start music.
void SettingsController::start() {
    engine::log().message("SETTINGS CONTROLLER!!!");
    if (soundToggle)
        soundToggle->SetOn(PrefsManager::getBoolPrefValue(PrefsManager::SOUND_PREF_KEY, true));
    if (musicToggle)
        musicToggle->SetOn(PrefsManager::getBoolPrefValue(PrefsManager::MUSIC_PREF_KEY, true));
    if (bloodToggle)
        bloodToggle->SetOn(PrefsManager::getBoolPrefValue(PrefsManager::BLOOD_PREF_KEY, true));
}

// Passes on the value the switch holds now and does not flip it; Toggled does that.
void SettingsController::SoundToggled() {
    if (soundToggle) SoundManager::SetSoundEnabled(soundToggle->IsOn());
}
void SettingsController::MusicToggled() {
    if (!musicToggle) return;
    SoundManager::SetMusicEnabled(musicToggle->IsOn());
    // Music is enabled first, then the menu track is requested; switching off requests nothing.
    if (musicToggle->IsOn()) SoundManager::PlayMenuMusic(true);
}
void SettingsController::BloodToggled() {
    if (bloodToggle)
        PrefsManager::setBoolPrefValue(PrefsManager::BLOOD_PREF_KEY, bloodToggle->IsOn());
}

void PageDot::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("page", page);
}

void PageControl::describe(engine::FieldVisitor& v) {
    GUIElement::describe(v);
    v.field("numPages", numPages);
    v.field("currentPage", currentPage);
    v.field("dotsGrid", dotsGrid);
    v.field("dotPrefab", dotPrefab);
}

// Creates dots for pages 0 to n - 1 under the grid and remembers them for SetCurrentPage. Without
// a grid nothing is made and numPages keeps its value.
void PageControl::SetNumberOfPages(int n) {
    if (!dotsGrid) return;
    numPages = n;
    for (int i = 0; i < n; ++i) {
        engine::GameObject* o =
            engine::instantiate(dotPrefab.name, {}, 0.0f, &dotsGrid->transform());
        if (!o) continue;
        o->name = "Dot" + std::to_string(i);
        PageDot* dot = o->getComponent<PageDot>();
        if (!dot) dot = o->addComponent<PageDot>();
        // The page comes from the loop index, so a dot that fails to instantiate does not shift
        // the numbers of the others.
        dot->page = i;
        dots_.push_back(dot);
    }
    // Laid out once, after all the dots have been added.
    dotsGrid->reposition();
}

// Dots match by their page number, not by their place in the list. A page outside the range leaves
// every dot inactive.
void PageControl::SetCurrentPage(int p) {
    currentPage = p;
    for (PageDot* dot : dots_)
        if (auto* image = dot->getComponent<engine::Image>())
            image->sprite = dot->page == p ? kActiveSprite : kInactiveSprite;
}

// The names are the strings scene data uses, so renaming a class must not change them.
void registerMenuPieces(engine::ComponentRegistry& registry) {
    registry.add<MainMenuPanel>("MainMenuPanel");
    registry.add<AnimatedBackground>("AnimatedBackground");
    registry.add<VersionNumber>("VersionNumber");
    registry.add<Toggle>("SettingsToggle");  // "Toggle" is the interface widget
    registry.add<SettingsController>("SettingsController");
    registry.add<PageDot>("PageDot");
    registry.add<PageControl>("PageControl");
    engine::registerOperation<MainMenuPanel>("Next", &MainMenuPanel::Next);
    engine::registerOperation<MainMenuPanel>("Prev", &MainMenuPanel::Prev);
    engine::registerOperation<Toggle>("Toggled", &Toggle::Toggled);
    engine::registerOperation<SettingsController>("SoundToggled",
                                                  &SettingsController::SoundToggled);
    engine::registerOperation<SettingsController>("MusicToggled",
                                                  &SettingsController::MusicToggled);
    engine::registerOperation<SettingsController>("BloodToggled",
                                                  &SettingsController::BloodToggled);
}
