/*
 * Makes the toolkit's components and a few of their methods known to the engine by name, then
 * starts the debug log's capture. Registration and capture share one call, so whoever sets up the
 * registry also switches the capture on.
 */
#include "toolkit/ToolkitComponents.h"

#include "platform/scene/Operations.h"
#include "toolkit/Counters.h"
#include "toolkit/DebugLog.h"
#include "toolkit/Gradient.h"
#include "toolkit/Graphics.h"
#include "toolkit/InputTuning.h"
#include "toolkit/VersionText.h"

namespace Orvik {

void registerToolkitComponents(engine::ComponentRegistry& registry) {
    registry.add<VersionText>("VersionText");
    registry.add<AlphaGrid>("AlphaGrid");
    registry.add<ColorTween>("ColorTween");
    registry.add<FadeToBlack>("FadeToBlack");
    // The name is a separate string, not derived from the class: three entries carry a dotted
    // prefix and the rest are bare. Renaming a class leaves its registered name as it was.
    registry.add<UI::Gradient>("Orvik.UI.Gradient");
    registry.add<UI::SingleButton>("Orvik.UI.SingleButton");
    registry.add<FPSCounter>("FPSCounter");
    registry.add<MemoryCounter>("MemoryCounter");
    registry.add<TimeCounter>("TimeCounter");
    registry.add<TimeText>("TimeText");
    registry.add<TargetFPS>("TargetFPS");
    registry.add<DebugLogManager>("DebugLogManager");
    registry.add<DebugUIManager>("DebugUIManager");
    registry.add<DebugToggle>("DebugToggle");
    registry.add<EventSystem>("Orvik.EventSystem");
    registry.add<OrvikInputModule>("OrvikInputModule");
    registry.add<AndroidDragTresholdInput>("AndroidDragTresholdInput");
    // Binds a name to a member function of one component type, so the same name could serve
    // another type as well.
    engine::registerOperation<DebugLogManager>("ToggleUI", &DebugLogManager::ToggleUI);
    engine::registerOperation<DebugLogManager>("Close", &DebugLogManager::Close);
    engine::registerOperation<DebugUIManager>("Toggle", &DebugUIManager::Toggle);
    // The viewer sees every line of the process from here on.
    DebugLogManager::installCapture();
}

}  // namespace Orvik
