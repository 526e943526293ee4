/*
 * Moves the record panel between its hidden position and 0 according to the Scorekeeping flags,
 * and fills in its texts and stars while the level is stopped. Its pause button is passed on to
 * PauseCanvas.
 */
#include "ui/ingame/RecordCanvas.h"

#include "platform/core/Log.h"
#include "platform/interface/Graphics.h"
#include "platform/interface/RectTransform.h"
#include "platform/interface/TextLabel.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"
#include "progression/LocalizationManager.h"
#include "progression/Scorekeeping.h"
#include "ui/ingame/PauseCanvas.h"
#include "ui/ingame/RecordDisplay.h"

using SK = Scorekeeping;

void RecordCanvas::describe(engine::FieldVisitor& v) {
    CanvasController::describe(v);
    v.field("record", record);
    v.field("recordText", recordText);
    v.field("recordValue", recordValue);
    v.field("newAchievementText", newAchievementText);
    v.field("star1", star1);
    v.field("star2", star2);
    v.field("star3", star3);
    v.field("recordScore", recordScore);
}

void RecordCanvas::registerOperations() {
    engine::registerOperation<RecordCanvas>("pauseClick", &RecordCanvas::pauseClick);
}

// Places the panel directly at its hidden position, so the first slide starts from there.
void RecordCanvas::start() {
    if (engine::RectTransform* r = record.get()) r->anchoredPosition.x = hiddenX;
}

void RecordCanvas::pauseClick() {
    PauseCanvas::pauseRunningLevel();
}

// Covers half of the remaining distance at each call, fast at first and then slower: from -266
// towards 0 it goes to -133, -66.5, -33.25. The step is per call, not per second.
void RecordCanvas::slideTowards(float x) {
    if (engine::RectTransform* r = record.get())
        r->anchoredPosition.x += (x - r->anchoredPosition.x) * 0.5f;
}

void RecordCanvas::update() {
    // The countdown is excluded so that the panel already slides out while it runs, even if paused
    // is still set.
    const bool stopped = (SK::paused && !SK::countdown) || SK::victory || SK::gameover;
    if (canvasEnabled() && stopped) {
        // Leaves the panel where it is, sliding neither in nor out, for as long as this flag is
        // set.
        if (SK::record) return;
        slideTowards(0.0f);
        if (engine::TextLabel* t = recordText.get())
            t->text = LocalizationManager::GetString("Record") + ":";
        recordScore = showStoredRecord(recordValue.get(), star1.get(), star2.get(), star3.get());
        if (SK::newAchievement)
            if (engine::TextLabel* t = newAchievementText.get())
                t->text = LocalizationManager::GetString("NewAchievement");
        return;
    }
    slideTowards(hiddenX);
}
