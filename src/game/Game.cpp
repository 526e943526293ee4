/*
 * Gathers the registration of component types in one call and attaches the outcome reports to a
 * simulation, so that different programs share the same setup.
 */
#include "game/Game.h"

#include <mutex>

#include "platform/PlatformComponents.h"
#include "platform/scene/ComponentRegistry.h"
#include "presentation/EffectComponents.h"
#include "presentation/PresentationComponents.h"
#include "progression/AttemptOutcome.h"
#include "progression/LevelComponents.h"
#include "progression/LevelImporter.h"
#include "progression/ProgressionComponents.h"
#include "runners/RunnerComponents.h"
#include "sim/SimComponents.h"
#include "toolkit/ToolkitComponents.h"
#include "ui/classic/ClassicComponents.h"
#include "ui/debug/DebugOverlay.h"
#include "ui/ingame/InGameComponents.h"
#include "ui/legacy/LegacyComponents.h"
#include "ui/menu/MenuComponents.h"
#include "ui/splash/SplashComponents.h"

void registerGameComponents() {
    static std::once_flag once;
    // The flag is static, so a second caller in the same process, such as a replay after a start,
    // passes through without registering again. If a registration throws, the flag stays unset and
    // the next call runs the whole list again.
    std::call_once(once, [] {
        auto& registry = engine::componentRegistry();
        engine::registerPlatformComponents(registry);
        Orvik::registerToolkitComponents(registry);
        registerSimComponents(registry);
        registerRunnerComponents(registry);
        registerProgressionComponents(registry);
        registerLevelComponents(registry);
        registerPresentationComponents(registry);
        registerEffectComponents(registry);
        registerInGameComponents(registry);
        registerLegacyComponents(registry);
        registerMenuComponents(registry);
        registerSplashComponents(registry);
        registerClassicComponents(registry);
        registerLevelImporter();
    });
}

// The replay calls this after load and before run, so the watching is in place when the first
// frame runs. Only the attempt watcher takes untilEnd.
void reportOutcome(engine::Simulation& sim, bool untilEnd) {
    watchAttempt(sim, untilEnd);
    reportLegacyInterface(sim);
}
