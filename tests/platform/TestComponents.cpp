/*
 * Keeps the one journal that the test components write their hook calls to, empties it through a
 * reset hook, and registers the test types by name after the platform's own.
 */
#include "TestComponents.h"

#include "platform/PlatformComponents.h"
#include "platform/core/Reset.h"
#include "platform/scene/ComponentRegistry.h"

namespace enginetest {

std::vector<std::string>& journal() {
    // Built on first use, so callers don't depend on the order of static initialisation.
    static std::vector<std::string> lines;
    return lines;
}

void note(const std::string& line) {
    journal().push_back(line);
}

static engine::ResetHook journalReset([] { journal().clear(); });

void registerTestComponents() {
    auto& r = engine::componentRegistry();
    engine::registerPlatformComponents(r);
    r.add<Recorder>("Recorder");
    r.add<Marker>("Marker");
    r.add<Probe>("Probe");
    r.add<SubProbe>("SubProbe");
}

}  // namespace enginetest
