#include "toolkit/ToolkitComponents.h"

#include "toolkit/Gradient.h"
#include "toolkit/Graphics.h"
#include "toolkit/VersionText.h"

namespace Orvik {

void registerToolkitComponents(engine::ComponentRegistry& registry) {
    registry.add<VersionText>("VersionText");
    registry.add<AlphaGrid>("AlphaGrid");
    registry.add<ColorTween>("ColorTween");
    registry.add<FadeToBlack>("FadeToBlack");
    registry.add<UI::Gradient>("Orvik.UI.Gradient");
    registry.add<UI::SingleButton>("Orvik.UI.SingleButton");
}

}  // namespace Orvik
