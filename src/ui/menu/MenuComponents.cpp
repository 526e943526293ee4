#include "ui/menu/MenuComponents.h"

#include "platform/Animator.h"
#include "ui/ingame/TutorialCanvas.h"
#include "ui/ingame/TutorialWhiteoutSMB.h"

void registerMenuComponents(engine::ComponentRegistry& registry) {
    registry.add<TutorialCanvas>("TutorialCanvas");

    auto& behaviours = engine::behaviourRegistry();
    behaviours.add<TutorialWhiteoutSMB>("TutorialWhiteoutSMB");
}
