/*
 * Waits for the shared countdown flag, runs a timer down from it while showing the matching text,
 * then has Scorekeeping resume the level and goes back to waiting.
 */
#include "ui/ingame/CountdownCanvas.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/interface/TextLabel.h"
#include "platform/scene/Fields.h"
#include "progression/LocalizationManager.h"
#include "progression/Scorekeeping.h"

void CountdownCanvas::describe(engine::FieldVisitor& v) {
    CanvasController::describe(v);
    v.field("countDownText", countDownText);
    v.field("done", done);
    v.field("countDownInSeconds", countDownInSeconds);
}

void CountdownCanvas::startCountDown() {
    // 0.3 + 4 x 0.5 = 2.3 seconds. The part above 2 matches no text range, which makes the opening
    // pause.
    countDownInSeconds = preWait + static_cast<float>(num) * timePer;
    done = false;
}

void CountdownCanvas::setText(const std::string& text) {
    if (engine::TextLabel* label = countDownText.get(); label && label->text != text)
        label->text = text;
}

void CountdownCanvas::update() {
    if (done) {
        if (!Scorekeeping::countdown) {
            setText("");
            return;
        }
        // The count starts in the frame that sees the flag, and that frame's time is already taken
        // off below.
        startCountDown();
    }
    const float d = countDownInSeconds - engine::Engine::get().time().deltaTime;
    countDownInSeconds = d;
    // The bounds themselves change nothing: each digit holds until the next one's range.
    if (1.5f < d && d < 2.0f) {
        setText("3");
    } else if (1.0f < d && d < 1.5f) {
        setText("2");
    } else if (0.5f < d && d < 1.0f) {
        setText("1");
    } else if (0.0f < d && d < 0.5f) {
        setText(LocalizationManager::GetString("Go"));
    }
    // Tested apart from the ranges, so a long frame that skips some digits still ends the count.
    if (d <= 0.0f) {
        setText("");
        Scorekeeping::resume();
        done = true;
    }
}
