#pragma once
// The toolkit's component types, by the names scene files give them.
#include "platform/scene/ComponentRegistry.h"

namespace Orvik {

void registerToolkitComponents(engine::ComponentRegistry& registry);

}  // namespace Orvik
