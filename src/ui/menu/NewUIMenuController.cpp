/*
 * Answers the menu's buttons by recording the current page in a static, keeping the settings
 * switches in step with their stored values, and starting levels in two stages. A choice stores a
 * scene name in levelToLoad and starts the covering circle; loadLevelToLoad, a separate operation,
 * later loads whatever name is stored. Settings handlers write their preference first and finish
 * in updateSettings, which reads the values back to decide which button of each pair is visible.
 * Operations are registered by name, so scene data can reach them without a C++ caller.
 */
#include "ui/menu/NewUIMenuController.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reset.h"
#include "platform/interface/EventSystem.h"
#include "platform/interface/ScrollView.h"
#include "platform/interface/Selectable.h"
#include "platform/interface/TextLabel.h"
#include "platform/media/Input.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"
#include "platform/storage/Localization.h"
#include "presentation/Comfort.h"
#include "presentation/SoundManager.h"
#include "progression/PrefsManager.h"
#include "progression/Scorekeeping.h"
#include "progression/WorldsManager.h"
#include "ui/CanvasController.h"
#include "ui/ingame/AchievementsCanvas.h"

using Sound = SoundManager::SoundType;

// Belongs to the process and not to the component, so loading the menu scene again does not put it
// back to MainMenu; resetStatics does.
NewUIMenuController::MenuState NewUIMenuController::menuState = MenuState::MainMenu;

namespace {
// Static state outlives a scene, so an engine reset needs this hook to bring the menu back to its
// first page.
engine::ResetHook menuReset([] { NewUIMenuController::resetStatics(); });

// Makes exactly one button of a pair active: the "on" button when value is true, the "off" button
// otherwise. Either pointer may be null, in which case the other is still switched but the focus
// is left alone.
void showOneOf(engine::Button* on, engine::Button* off, bool value) {
    // A switch pressed from the keyboard keeps the focus on the button that takes its place.
    engine::EventSystem& events = engine::eventSystem();
    // Focus and its visibility are read before the buttons change, so the result does not depend
    // on what deactivating a focused button does to the selection.
    engine::Selectable* focused = events.selected();
    const bool visible = events.focusVisible();
    if (on) on->gameObject()->setActive(value);
    if (off) off->gameObject()->setActive(!value);
    if (focused && on && off && (focused == on || focused == off))
        events.setSelected(value ? static_cast<engine::Selectable*>(on) : off, visible);
}
}  // namespace

#ifndef TAMBERLO_WEBSITE_URL
// Lets the file compile when the build defines no address.
#define TAMBERLO_WEBSITE_URL ""
#endif
#ifndef TAMBERLO_RATE_URL
#define TAMBERLO_RATE_URL ""
#endif
std::string NewUIMenuController::websiteAddress = TAMBERLO_WEBSITE_URL;
std::string NewUIMenuController::rateAddress = TAMBERLO_RATE_URL;

// The two addresses are left alone: they come from the build and do not change during play in this
// class.
void NewUIMenuController::resetStatics() {
    menuState = MenuState::MainMenu;
}

// The strings are what the visitor sees, so a member can be renamed freely while its string has to
// stay in step with the data that uses it. world1 and world2 are not described, as start() fetches
// them from the catalogue.
void NewUIMenuController::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("levelToLoad", levelToLoad);
    v.field("levelSelect", levelSelect);
    v.field("sirkel", sirkel);
    v.field("achievements", achievements);
    v.field("moreThanks", moreThanks);
    v.field("w2Button", w2Button);
    v.field("bloodOn", bloodOn);
    v.field("bloodOff", bloodOff);
    v.field("musicOn", musicOn);
    v.field("musicOff", musicOff);
    v.field("soundOn", soundOn);
    v.field("soundOff", soundOff);
    v.field("reducedMotionOn", reducedMotionOn);
    v.field("reducedMotionOff", reducedMotionOff);
    v.field("levelScrollView", levelScrollView);
    v.field("website", website);
    v.field("rate", rate);
}

// A method can be found by name only if it is listed here; selectLevel, showAchievements and
// loadLevel are not, and need a C++ caller. toURL is the one entry that takes an argument.
void NewUIMenuController::registerOperations() {
    using C = NewUIMenuController;
    engine::registerOperation<C>("showMainMenu", &C::showMainMenu);
    engine::registerOperation<C>("showSettings", &C::showSettings);
    engine::registerOperation<C>("showWorldSelect", &C::showWorldSelect);
    engine::registerOperation<C>("showLevelSelect", &C::showLevelSelect);
    engine::registerOperation<C>("showNothing", &C::showNothing);
    engine::registerOperation<C>("backFromAchievements", &C::backFromAchievements);
    engine::registerOperation<C>("selectEndless", &C::selectEndless);
    engine::registerOperation<C>("playTutorial", &C::playTutorial);
    engine::registerOperation<C>("loadLevelToLoad", &C::loadLevelToLoad);
    engine::registerOperation<C>("openSound", &C::openSound);
    engine::registerOperation<C>("closeSound", &C::closeSound);
    engine::registerOperation<C>("toURL", &C::toURL);
    engine::registerOperation<C>("toAppStore", &C::toAppStore);
    engine::registerOperation<C>("openWebsite", &C::openWebsite);
    engine::registerOperation<C>("quitGame", &C::quitGame);
    engine::registerOperation<C>("rateTheGame", &C::rateTheGame);
    engine::registerOperation<C>("updateMoreText", &C::updateMoreText);
    engine::registerOperation<C>("onBloodOff", &C::onBloodOff);
    engine::registerOperation<C>("onBloodOn", &C::onBloodOn);
    engine::registerOperation<C>("onMusicOff", &C::onMusicOff);
    engine::registerOperation<C>("onMusicOn", &C::onMusicOn);
    engine::registerOperation<C>("onSoundOff", &C::onSoundOff);
    engine::registerOperation<C>("onSoundOn", &C::onSoundOn);
    engine::registerOperation<C>("onReducedMotionOff", &C::onReducedMotionOff);
    engine::registerOperation<C>("onReducedMotionOn", &C::onReducedMotionOn);
    engine::registerOperation<C>("onLanguage", &C::onLanguage);
}

void NewUIMenuController::start() {
    SoundManager::PlayMenuMusic(false);
    SoundManager::PlaySound(Sound::MainMenu);
    // Whoever reached the menu has seen the tutorial.
    PrefsManager::setBoolPrefValue(PrefsManager::SHOW_TUTORIAL_PREF_KEY, false);
    if (achievements) achievements->hideCanvas(false);
    WorldsManager& catalogue = WorldsManager::Instance();
    world1 = catalogue.GetWorld(1);
    world2 = catalogue.GetWorld(2);
    // Passing the static back in keeps the page recorded before this scene was loaded.
    changeState(menuState);
    // The switches take their first position from the stored settings, whatever the scene had
    // active.
    updateSettings();
    // A button that would open nothing is not shown.
    if (website) website->gameObject()->setActive(!websiteAddress.empty());
    if (rate) rate->gameObject()->setActive(!rateAddress.empty());
}

// Records the page and shows nothing. A caller that needs a canvas on screen has to show it
// itself, as showLevelSelect does.
void NewUIMenuController::changeState(MenuState s) {
    menuState = s;
}

void NewUIMenuController::showMainMenu() {
    SoundManager::PlaySound(Sound::MainMenu);
    changeState(MenuState::MainMenu);
}

void NewUIMenuController::showSettings() {
    SoundManager::PlaySound(Sound::Open);
    changeState(MenuState::Settings);
}

void NewUIMenuController::showWorldSelect() {
    changeState(MenuState::WorldSelect);
    // Pressable, with the tint feedback every button gives.
    if (w2Button) w2Button->setEnabled(true);
}

void NewUIMenuController::showLevelSelect() {
    SoundManager::PlaySound(Sound::LevelSelect);
    // Reset before the canvas appears, so that opening the list this way does not keep the scroll
    // position of the last visit.
    if (levelScrollView) levelScrollView->setNormalizedPosition({0.0f, 0.0f});
    changeState(MenuState::LevelSelect);
    engine::log().message("level select show canvas");
    if (levelSelect) {
        levelSelect->showCanvas(false);
        levelSelect->showAnimation();
    }
}

// Clears the recorded page without hiding any canvas.
void NewUIMenuController::showNothing() {
    changeState(MenuState::NoState);
}

void NewUIMenuController::showAchievements(int world, int l) {
    SoundManager::PlaySound(Sound::Open);
    if (!achievements) return;
    // Both numbers are set before showCanvas, so what the page reads while it opens belongs to the
    // requested level and not to the one shown before.
    achievements->worldNumber = world;
    achievements->levelNumber = l;
    // Closing switched it off; its clock must run again for the pop-in.
    achievements->setEnabled(true);
    achievements->showCanvas(true);
}

// Switches the component off and leaves its world and level numbers as they are; the next
// showAchievements overwrites them and enables it again.
void NewUIMenuController::backFromAchievements() {
    if (achievements) achievements->setEnabled(false);
}

// Level 3 of world 1 gives "LA3" and level 8 of world 2 gives "LB8". The number is not range
// checked, and level 0 of world 1 gives "LA0", the scene playTutorial starts.
std::string NewUIMenuController::levelSceneName(int l, int worldNumber) {
    return std::string("L") + (worldNumber == 1 ? "A" : "B") + std::to_string(l);
}

// First half of starting a level: the circle begins to close and the name is stored, but nothing
// is loaded until loadLevelToLoad runs. A second choice made before then replaces the name, so the
// last one wins.
void NewUIMenuController::selectLevel(int l, int worldNumber) {
    if (sirkel) sirkel->showAnimation();
    SoundManager::PlaySound(Sound::SwordSwosh);
    levelToLoad = levelSceneName(l, worldNumber);
}

// Works like selectLevel with a fixed scene name that does not follow the levelSceneName pattern.
void NewUIMenuController::selectEndless() {
    if (sirkel) sirkel->showAnimation();
    SoundManager::PlaySound(Sound::SwordSwosh);
    levelToLoad = "Endless";
}

void NewUIMenuController::playTutorial() {
    if (sirkel) sirkel->showAnimation();
    SoundManager::PlaySound(Sound::SwordSwosh);
    // Played as on the first launch: the same greeting and instructions.
    Scorekeeping::tutorialCount = 0;
    // The same name levelSceneName(0, 1) would build.
    levelToLoad = "LA0";
}

// Second half of starting a level. One of the select methods or playTutorial has to store the name
// first, unless the scene data already supplies it.
void NewUIMenuController::loadLevelToLoad() {
    engine::log().message("loadLevelToLoad " + levelToLoad);
    engine::Engine::get().loadScene(levelToLoad);
    startCoroutine(uncoverIfStillHere());
}

// A scene that cannot be loaded is logged by the engine and leaves the menu in place; the circle
// then opens again instead of hiding the menu for good.
engine::Task NewUIMenuController::uncoverIfStillHere() {
    // One frame gives the load time to replace the menu; if the coroutine gets past this point,
    // the menu is still there and has to be uncovered.
    co_await engine::nextFrame();
    if (sirkel) sirkel->hideAnimation();
}

// A delayed load that bypasses levelToLoad and the circle, so it neither disturbs a stored choice
// nor covers the screen.
void NewUIMenuController::loadLevel(const std::string& name, float waitTime) {
    startCoroutine(loadAfter(name, waitTime));
}

// The name is taken by value because the coroutine resumes after loadLevel has returned, when the
// string its caller passed may no longer exist.
engine::Task NewUIMenuController::loadAfter(std::string name, float waitTime) {
    co_await engine::waitSeconds(waitTime);
    engine::Engine::get().loadScene(name);
}

void NewUIMenuController::openSound() {
    SoundManager::PlaySound(Sound::Open);
}

void NewUIMenuController::closeSound() {
    SoundManager::PlaySound(Sound::Close);
}

void NewUIMenuController::toURL(const std::string& url) {
    SoundManager::PlaySound(Sound::Jump);
    engine::openURL(url);
}

void NewUIMenuController::toAppStore() {
    SoundManager::PlaySound(Sound::Jump);
}

void NewUIMenuController::openWebsite() {
    // start() hides the button in this case, but the operation can still be invoked by name, so
    // the address is checked again here.
    if (websiteAddress.empty()) return;
    SoundManager::PlaySound(Sound::Open);
    engine::openURL(websiteAddress);
}

void NewUIMenuController::quitGame() {
    engine::requestQuit();
}

void NewUIMenuController::rateTheGame() {
    if (rateAddress.empty()) return;
    SoundManager::PlaySound(Sound::Open);
    engine::openURL(rateAddress);
}

// The text is looked up at the moment of the call, so it comes out in the language in use then.
void NewUIMenuController::updateMoreText() {
    if (moreThanks) moreThanks->text = engine::localization().get("ThanksForPlaying");
}

// Reads the settings afresh instead of taking them as arguments, so a handler must store its new
// value before calling this. Blood, music and sound follow their preferences, while the last pair
// follows what comfort::reducedMotion() reports.
void NewUIMenuController::updateSettings() {
    showOneOf(bloodOn.get(), bloodOff.get(),
              PrefsManager::getBoolPrefValue(PrefsManager::BLOOD_PREF_KEY));
    showOneOf(musicOn.get(), musicOff.get(),
              PrefsManager::getBoolPrefValue(PrefsManager::MUSIC_PREF_KEY));
    showOneOf(soundOn.get(), soundOff.get(),
              PrefsManager::getBoolPrefValue(PrefsManager::SOUND_PREF_KEY));
    showOneOf(reducedMotionOn.get(), reducedMotionOff.get(), comfort::reducedMotion());
}

// Each handler is named after the button that calls it: the "on" button switches it off.
void NewUIMenuController::onBloodOff() {
    PrefsManager::setBoolPrefValue(PrefsManager::BLOOD_PREF_KEY, true);
    SoundManager::PlaySplat();
    updateSettings();
}

void NewUIMenuController::onBloodOn() {
    PrefsManager::setBoolPrefValue(PrefsManager::BLOOD_PREF_KEY, false);
    SoundManager::PlaySound(Sound::Jump);
    updateSettings();
}

void NewUIMenuController::onMusicOff() {
    PrefsManager::setBoolPrefValue(PrefsManager::MUSIC_PREF_KEY, true);
    // Started here so the change is heard at once, without reopening the menu.
    SoundManager::PlayMenuMusic(false);
    updateSettings();
}

void NewUIMenuController::onMusicOn() {
    PrefsManager::setBoolPrefValue(PrefsManager::MUSIC_PREF_KEY, false);
    // Storing the preference and silencing the track already playing are separate steps.
    SoundManager::StopMusic();
    SoundManager::PlaySound(Sound::Jump);
    updateSettings();
}

void NewUIMenuController::onSoundOff() {
    PrefsManager::setBoolPrefValue(PrefsManager::SOUND_PREF_KEY, true);
    // Enabled before the gong so that the gong can be heard; onSoundOn needs the opposite order
    // for its own sound.
    SoundManager::SetSoundEnabled(true);
    SoundManager::PlayGong();
    updateSettings();
}

void NewUIMenuController::onSoundOn() {
    // Heard before the sounds go quiet.
    SoundManager::PlaySound(Sound::Jump);
    PrefsManager::setBoolPrefValue(PrefsManager::SOUND_PREF_KEY, false);
    SoundManager::SetSoundEnabled(false);
    updateSettings();
}

void NewUIMenuController::onReducedMotionOff() {
    PrefsManager::setBoolPrefValue(PrefsManager::REDUCED_MOTION_PREF_KEY, true);
    SoundManager::PlaySound(Sound::Jump);
    updateSettings();
}

void NewUIMenuController::onReducedMotionOn() {
    PrefsManager::setBoolPrefValue(PrefsManager::REDUCED_MOTION_PREF_KEY, false);
    SoundManager::PlaySound(Sound::Jump);
    updateSettings();
}

// Steps through the language list in order and wraps round. With codes a, b and c, b leads to c
// and c leads back to a; a current language that is not in the list also leads to a. With a single
// language the same one is chosen again. Labels on screen are then rewritten from their keys, and
// a label without a key keeps its text.
void NewUIMenuController::onLanguage() {
    engine::Localization& texts = engine::localization();
    const std::vector<std::string> codes = texts.languages();
    // codes.front() below needs at least one entry.
    if (codes.empty()) return;
    auto at = std::find(codes.begin(), codes.end(), texts.language());
    // The end test has to come first, because at + 1 is not valid once at is already the end.
    const std::string next = at == codes.end() || at + 1 == codes.end() ? codes.front() : *(at + 1);
    texts.setLanguage("");  // a language forced for the run gives way to the player's choice
    texts.choose(next);
    SoundManager::PlaySound(Sound::Jump);
    // Labels look their text up once, as they start; these are on screen now.
    for (engine::TextLabel* label :
         engine::Engine::get().findObjectsOfType<engine::TextLabel>(true))
        if (!label->localizationKey.empty()) label->text = texts.get(label->localizationKey);
}
