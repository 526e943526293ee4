/*
 * Holds the tutorial's two prompt components, both of which poll the runners' or the scorekeeper's
 * state each frame. TutorialCanvas picks a greeting at start, then lets the progress and the
 * instruction flags decide the text and the thumbs. TutorialHint looks up the runners once at
 * start and afterwards compares their positions with its range.
 */
#include "ui/ingame/TutorialCanvas.h"

#include <algorithm>
#include <vector>

#include "platform/animation/Animator.h"
#include "platform/core/Engine.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/TextLabel.h"
#include "platform/scene/Fields.h"
#include "presentation/Comfort.h"
#include "progression/LocalizationManager.h"
#include "progression/Scorekeeping.h"
#include "runners/NinjaKembo.h"

void TutorialCanvas::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("leftThumb", leftThumb);
    v.field("rightThumb", rightThumb);
    v.field("fadeanim", fadeanim);
    v.field("tutorialText", tutorialText);
}

// An empty key clears the label without a lookup.
void TutorialCanvas::setText(const char* key) {
    if (tutorialText) tutorialText->text = key[0] ? LocalizationManager::GetString(key) : "";
}

void TutorialCanvas::start() {
    // Each attempt greets the player differently; the count also tells the scorekeeper whether
    // this attempt stops for the tap instructions.
    static constexpr const char* kGreetings[] = {"DontCrash", "TryAgain", "YouCanDoIt",
                                                 "TapToJump"};
    // The count is read before it goes up, so a count of 0 gives DontCrash and 5 gives TryAgain (5
    // % 4 = 1).
    setText(kGreetings[Scorekeeping::tutorialCount % 4]);
    Scorekeeping::tutorialCount += 1;
    // With reduced motion the end fades to the menu's dark instead of a white-out.
    if (comfort::reducedMotion() && fadeanim)
        if (auto* cover = fadeanim->gameObject()->getComponentInChildren<engine::Image>())
            cover->color = engine::Rgba{0.078f, 0.094f, 0.129f, 1.0f};
}

// Both thumbs are lowered first and the branch that needs one raises it again, so no branch has to
// undo another. The order of the branches is their priority: above 95 percent the closing text
// wins over any instruction, and the fade-out begins at 100.
void TutorialCanvas::update() {
    if (leftThumb) leftThumb->setBool("show", false);
    if (rightThumb) rightThumb->setBool("show", false);
    if (Scorekeeping::percent > 95.0f) {
        setText("YouGotIt");
        if (Scorekeeping::percent >= 100.0f && fadeanim) fadeanim->setBool("fadeout", true);
    } else if (Scorekeeping::firstInstruction) {
        instructionSeen = true;
        if (rightThumb) rightThumb->setBool("show", true);
        setText("TapRight");
    } else if (Scorekeeping::secondInstruction) {
        instructionSeen = true;
        if (leftThumb) leftThumb->setBool("show", true);
        setText("TapLeft");
    } else if (instructionSeen &&
               (Scorekeeping::firstInstructionShown || Scorekeeping::secondInstructionShown)) {
        setText("");
    }
}

void TutorialHint::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("hint", hint);
    v.field("fromX", fromX);
    v.field("toX", toX);
}

// Fewer than two runners leave a reference empty, which update skips. Their order does not matter,
// since update only takes the larger x and whether either is dead.
void TutorialHint::start() {
    const std::vector<NinjaKembo*> runners = engine::findObjectsOfType<NinjaKembo>();
    if (!runners.empty()) runnerA = runners[0];
    if (runners.size() > 1) runnerB = runners[1];
    if (hint) hint->setActive(false);
}

void TutorialHint::update() {
    if (!hint) return;
    // Starts far below any track position, so with no runners the hint stays hidden for an
    // ordinary range. With runners at 12 and 15 and a range of 14 to 20, the lead is 15 and the
    // hint shows.
    float lead = -1e30f;
    bool anyDead = false;
    for (NinjaKembo* r : {runnerA.get(), runnerB.get()}) {
        if (!r) continue;
        lead = std::max(lead, r->transform().position().x);
        anyDead = anyDead || r->dead;
    }
    const bool shown = !anyDead && !Scorekeeping::gameover && lead >= fromX && lead <= toX;
    if (hint->activeSelf() != shown) hint->setActive(shown);
}
