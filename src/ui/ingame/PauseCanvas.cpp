/*
 * Sets two animator flags from the Scorekeeping state on each update: visPause for the running
 * level and visRekord for the stopped one. While stopped it also refreshes the stored record on
 * its labels and stars.
 */
#include "ui/ingame/PauseCanvas.h"

#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/TextLabel.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"
#include "progression/Level.h"
#include "progression/Scorekeeping.h"
#include "ui/ingame/RecordDisplay.h"

using SK = Scorekeeping;

void PauseCanvas::describe(engine::FieldVisitor& v) {
    CanvasController::describe(v);
    v.field("recordValue", recordValue);
    v.field("star1", star1);
    v.field("star2", star2);
    v.field("star3", star3);
    v.field("recordScore", recordScore);
}

void PauseCanvas::registerOperations() {
    engine::registerOperation<PauseCanvas>("pauseClick", &PauseCanvas::pauseClick);
}

void PauseCanvas::start() {
    if (engine::Animator* a = animator.get()) a->setBool("visPause", false);
}

// Requests are ignored when already paused or after the level has ended, though the message is
// logged even then. Being static, it needs no PauseCanvas instance.
void PauseCanvas::pauseRunningLevel() {
    engine::log().message("pauseClick ...");
    if (!SK::paused && !SK::victory && !SK::gameover) SK::pause();
}

void PauseCanvas::update() {
    engine::Animator* a = animator.get();
    // A disabled canvas fails this test too, so the code below is not limited to a stopped level.
    if (canvasEnabled() && !SK::paused && !SK::victory && !SK::gameover) {
        // visRekord is not touched on this path and keeps the value last set.
        if (a) a->setBool("visPause", !SK::introPlaying);
        return;
    }
    if (a) {
        a->setBool("visPause", false);
        // An endless run has no level record: the game menu shows its best distance instead.
        const bool endless = SK::currentLevel && SK::currentLevel->endless;
        // Any one of these conditions is enough to keep the record hidden.
        a->setBool("visRekord", !(endless || SK::record || SK::readyToRestart || SK::countdown ||
                                  SK::showingCompleteScreen));
    }
    recordScore = showStoredRecord(recordValue.get(), star1.get(), star2.get(), star3.get());
}
