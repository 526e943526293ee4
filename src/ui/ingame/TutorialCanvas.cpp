#include "ui/ingame/TutorialCanvas.h"

#include "platform/Animator.h"
#include "platform/Fields.h"
#include "platform/TextLabel.h"
#include "progression/LocalizationManager.h"
#include "progression/Scorekeeping.h"

void TutorialCanvas::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("leftThumb", leftThumb);
    v.field("rightThumb", rightThumb);
    v.field("fadeanim", fadeanim);
    v.field("tutorialText", tutorialText);
}

void TutorialCanvas::setText(const char* key) {
    if (tutorialText) tutorialText->text = key[0] ? LocalizationManager::GetString(key) : "";
}

void TutorialCanvas::start() {
    // Each attempt greets the player differently; the count also tells the scorekeeper whether
    // this attempt stops for the tap instructions.
    static constexpr const char* kGreetings[] = {"DontCrash", "TryAgain", "YouCanDoIt",
                                                 "TapToJump"};
    setText(kGreetings[Scorekeeping::tutorialCount % 4]);
    Scorekeeping::tutorialCount += 1;
}

void TutorialCanvas::update() {
    if (leftThumb) leftThumb->setBool("show", false);
    if (rightThumb) rightThumb->setBool("show", false);
    if (Scorekeeping::percent > 95.0f) {
        setText("YouGotIt");
        if (Scorekeeping::percent >= 100.0f && fadeanim) fadeanim->setBool("fadeout", true);
    } else if (Scorekeeping::firstInstruction) {
        if (rightThumb) rightThumb->setBool("show", true);
        setText("TapRight");
    } else if (Scorekeeping::secondInstruction) {
        if (leftThumb) leftThumb->setBool("show", true);
        setText("TapLeft");
    } else if (Scorekeeping::firstInstructionShown || Scorekeeping::secondInstructionShown) {
        setText("");
    }
}
