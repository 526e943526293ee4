/*
 * Writes three achievements into three fixed slots, where index 0 is the first text and container;
 * a slot whose reference is empty is skipped without disturbing the others.
 */
#include "ui/ingame/AchievementsCurtain.h"

#include "platform/interface/Canvas.h"
#include "platform/interface/TextLabel.h"
#include "platform/scene/Fields.h"

void AchievementsCurtain::describe(engine::FieldVisitor& v) {
    Component::describe(v);
    v.field("firstText", firstText);
    v.field("secondText", secondText);
    v.field("thirdText", thirdText);
    v.field("firstContainer", firstContainer);
    v.field("secondContainer", secondContainer);
    v.field("thirdContainer", thirdContainer);
}

void AchievementsCurtain::SetAchievements(const std::array<std::string, 3>& achievements,
                                          const std::array<bool, 3>& achieved) {
    engine::TextLabel* texts[3] = {firstText.get(), secondText.get(), thirdText.get()};
    engine::CanvasGroup* containers[3] = {firstContainer.get(), secondContainer.get(),
                                          thirdContainer.get()};
    for (std::size_t i = 0; i < 3; ++i) {
        if (texts[i]) texts[i]->text = achievements[i];
        // The container is dimmed, not hidden, so an unmet achievement can still be read: {true,
        // false, false} gives alphas 1, 0.3 and 0.3.
        if (containers[i]) containers[i]->alpha = achieved[i] ? 1.0f : 0.3f;
    }
}
