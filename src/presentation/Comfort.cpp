/*
 * Asks the preference store at each call and keeps no copy, so a changed setting counts at once.
 */
#include "presentation/Comfort.h"

#include "platform/storage/Prefs.h"

namespace comfort {

bool reducedMotion() {
    const engine::Prefs& store = engine::prefs();
    return store.hasKey(kReducedMotionPrefKey) && store.getInt(kReducedMotionPrefKey) != 0;
}

}  // namespace comfort
