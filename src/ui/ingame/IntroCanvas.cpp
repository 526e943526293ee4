/*
 * Writes the level title and the skip hint once at start, then copies Scorekeeping::introPlaying
 * into the animator's intro flag on each update. Labels and animator are optional: an unset one is
 * skipped.
 */
#include "ui/ingame/IntroCanvas.h"

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/interface/TextLabel.h"
#include "platform/scene/Fields.h"
#include "progression/EndlessRun.h"
#include "progression/LocalizationManager.h"
#include "progression/Scorekeeping.h"

void IntroCanvas::describe(engine::FieldVisitor& v) {
    CanvasController::describe(v);
    v.field("introText", introText);
    v.field("introTextShadow", introTextShadow);
    v.field("skipText", skipText);
}

// The world's name comes from a key built with its number, so world 2 looks up "World2"; the level
// number is appended as plain digits.
std::string IntroCanvas::levelTitle(int world, int level) {
    return LocalizationManager::GetString("World" + std::to_string(world)) + " " +
           LocalizationManager::GetString("Level") + " " + std::to_string(level);
}

void IntroCanvas::start() {
    // May be null, in which case the title falls back to world 1, level 1.
    const Scorekeeping* keeper = Scorekeeping::Instance();
    // The endless run may not have claimed the scorekeeper yet; its object is there from the load.
    const std::string text =
        engine::findObjectOfType<EndlessRun>()
            ? LocalizationManager::GetString("Endless")
            : levelTitle(keeper ? keeper->worldNumber : 1, keeper ? keeper->levelNumber : 1);
    if (engine::TextLabel* t = introText.get()) t->text = text;
    if (engine::TextLabel* t = introTextShadow.get()) t->text = text;
    if (engine::TextLabel* t = skipText.get())
        t->text = LocalizationManager::GetString("TapToSkip");
}

void IntroCanvas::update() {
    if (engine::Animator* a = animator.get()) a->setBool("intro", Scorekeeping::introPlaying);
}
