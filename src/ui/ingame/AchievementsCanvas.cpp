/*
 * Paints the panel for one level from the level's saved state each time the showing hook runs. The
 * opener has to set worldNumber and levelNumber before it shows the canvas, because the hook reads
 * both at once and does not look at them again. The world picks the tint, the catalogue gives the
 * level, and the three rows are filled by index.
 */
#include "ui/ingame/AchievementsCanvas.h"

#include "platform/interface/Graphics.h"
#include "platform/interface/TextLabel.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Operations.h"
#include "presentation/SoundManager.h"
#include "progression/Level.h"
#include "progression/WorldsManager.h"
#include "ui/ingame/IntroCanvas.h"

void AchievementsCanvas::describe(engine::FieldVisitor& v) {
    CanvasController::describe(v);
    v.field("achievementSuperTitleText", achievementSuperTitleText);
    v.field("achievement1Text", achievement1Text);
    v.field("achievement2Text", achievement2Text);
    v.field("achievement3Text", achievement3Text);
    v.field("titleBG", titleBG);
    v.field("achievement1Image", achievement1Image);
    v.field("achievement2Image", achievement2Image);
    v.field("achievement3Image", achievement3Image);
    v.field("worldNumber", worldNumber);
    v.field("levelNumber", levelNumber);
    v.field("inactiveColor", inactiveColor);
    v.field("inactiveTextColor", inactiveTextColor);
    v.field("worldColors", worldColors);
}

void AchievementsCanvas::registerOperations() {
    engine::registerOperation<CanvasController>("showCanvas", &CanvasController::showCanvas);
    engine::registerOperation<CanvasController>("hideCanvas", &CanvasController::hideCanvas);
}

// World n takes entry n - 1, so world 2 reads index 1. A number outside the list, such as 0 or 4
// with three colours, falls back to the first colour, and an empty list gives a default colour.
engine::Rgba AchievementsCanvas::worldColor(int world) const {
    if (worldColors.empty()) return {};
    const int i = world - 1;
    if (i < 0 || i >= static_cast<int>(worldColors.size())) return worldColors.front();
    return worldColors[static_cast<std::size_t>(i)];
}

void AchievementsCanvas::onShowingCanvas() {
    const Level* level = WorldsManager::Instance().GetLevelInWorld(worldNumber, levelNumber);
    const engine::Rgba tint = worldColor(worldNumber);
    if (engine::Image* bg = titleBG.get()) bg->color = tint;
    if (engine::TextLabel* t = achievementSuperTitleText.get())
        t->text = IntroCanvas::levelTitle(worldNumber, levelNumber);
    // The heading and its tint are already set here, so an unknown level changes those and leaves
    // the three rows as they were.
    if (!level) return;
    std::array<std::string, 3> texts{};
    // Without an achievements object the texts stay empty, which clears the labels instead of
    // leaving another level's words.
    if (level->levelAchievements) texts = level->levelAchievements->GetAchievementTexts();
    const std::array<bool, 3> saved = level->savedAchievements();
    engine::TextLabel* labels[3] = {achievement1Text.get(), achievement2Text.get(),
                                    achievement3Text.get()};
    engine::Image* images[3] = {achievement1Image.get(), achievement2Image.get(),
                                achievement3Image.get()};
    for (std::size_t i = 0; i < 3; ++i) {
        if (labels[i]) {
            labels[i]->text = texts[i];
            labels[i]->color = saved[i] ? tint : inactiveTextColor;
        }
        if (images[i]) images[i]->color = saved[i] ? tint : inactiveColor;
    }
}

void AchievementsCanvas::onHidingCanvas() {
    SoundManager::PlaySound(SoundManager::SoundType::Close);
}
