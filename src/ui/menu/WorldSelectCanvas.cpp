/*
 * Fills the two world tiles with progress, stars and achievements each time the page is shown.
 * onShowingCanvas calls summarize for each world, which walks eight levels in the catalogue, and
 * fill writes the result to whichever labels are set. No totals are kept between showings. A
 * separate operation switches the menu camera object off after a delay.
 */
#include "ui/menu/WorldSelectCanvas.h"

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/interface/TextLabel.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"
#include "presentation/SoundManager.h"
#include "progression/Level.h"
#include "progression/WorldsManager.h"

void WorldSelectCanvas::describe(engine::FieldVisitor& v) {
    CanvasController::describe(v);
    v.field("w1Percent", w1Percent);
    v.field("w1Stars", w1Stars);
    v.field("w1Achievements", w1Achievements);
    v.field("w2Percent", w2Percent);
    v.field("w2Stars", w2Stars);
    v.field("w2Achievements", w2Achievements);
    v.field("w2", w2);
    v.field("mainCam", mainCam);
}

void WorldSelectCanvas::registerOperations() {
    engine::registerOperation<WorldSelectCanvas>("disableMainCamAfterTime",
                                                 &WorldSelectCanvas::disableMainCamAfterTime);
}

void WorldSelectCanvas::start() {
    setCanvasEnabled(false);
}

// Records of 100, 200, 300 and 50 with the other four at 0 add 100 + 100 + 100 + 50 = 350, which
// is 43.75 and shows as 44 percent, with 1 + 2 = 3 stars.
WorldSelectCanvas::Summary WorldSelectCanvas::summarize(int worldNumber) {
    Summary s;
    int percentSum = 0;
    WorldsManager& catalogue = WorldsManager::Instance();
    for (int l = 1; l <= 8; ++l) {
        const Level* level = catalogue.GetLevelInWorld(worldNumber, l);
        // A missing level adds nothing, yet the divisor stays 800, so it counts as no progress.
        if (!level) continue;
        const int record = level->record();
        // Capped so that stars cannot make up for unfinished levels or push the share past 100.
        percentSum += std::min(100, record);
        // Only the exact records of a won level count: 100 + 100 per star.
        if (record == 200) s.stars += 1;
        if (record == 300) s.stars += 2;
        if (record == 400) s.stars += 3;
        for (bool achieved : level->savedAchievements()) s.achievements += achieved ? 1 : 0;
    }
    // Halves go to the even number: one finished level is 12.5 and shows 12, three are 37.5 and
    // show 38.
    s.percent = engine::roundHalfEvenToInt(static_cast<float>(percentSum) * 100.0f / 800.0f);
    return s;
}

namespace {
void fill(engine::TextLabel* percent, engine::TextLabel* stars, engine::TextLabel* achievements,
          const WorldSelectCanvas::Summary& s) {
    if (percent) percent->text = std::to_string(s.percent) + "%";
    if (stars) stars->text = std::to_string(s.stars) + "/24";
    if (achievements) achievements->text = std::to_string(s.achievements) + "/24";
}
}  // namespace

void WorldSelectCanvas::onShowingCanvas() {
    SoundManager::PlaySound(SoundManager::SoundType::WorldSelect);
    showAnimation();
    fill(w1Percent.get(), w1Stars.get(), w1Achievements.get(), summarize(1));
    fill(w2Percent.get(), w2Stars.get(), w2Achievements.get(), summarize(2));
}

void WorldSelectCanvas::onHidingCanvas() {
    SoundManager::PlaySound(SoundManager::SoundType::MainMenu);
}

void WorldSelectCanvas::disableMainCamAfterTime(float t) {
    startCoroutine(disableMainCam(t));
}

engine::Task WorldSelectCanvas::disableMainCam(float t) {
    co_await engine::waitSeconds(t);
    // Tested after the wait, so the reference's state at that moment decides.
    if (mainCam) mainCam->setActive(false);
}
