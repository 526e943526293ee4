/*
 * Formats the stored record and applies it to whichever label and stars the caller supplies; null
 * ones are skipped.
 */
#include "ui/ingame/RecordDisplay.h"

#include "platform/interface/Graphics.h"
#include "platform/interface/TextLabel.h"
#include "progression/Scorekeeping.h"

std::string recordValueText(int record) {
    return record <= 100 ? std::to_string(record) + "%" : std::string();
}

int showStoredRecord(engine::TextLabel* value, engine::Image* star1, engine::Image* star2,
                     engine::Image* star3) {
    const int record = Scorekeeping::getRecordInt();
    engine::Image* stars[3] = {star1, star2, star3};
    // The thresholds are 200, 300 and 400: a record of 250 lights only the first star, and 150
    // lights none.
    for (int i = 0; i < 3; ++i)
        if (stars[i]) stars[i]->setEnabled(record > 100 && record >= 100 + 100 * (i + 1));
    if (value) {
        std::string text = recordValueText(record);
        // The canvases call this on each update, so an unchanged text is not assigned again.
        if (value->text != text) value->text = std::move(text);
    }
    return record;
}
