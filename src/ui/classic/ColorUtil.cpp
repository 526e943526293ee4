/*
 * Holds the menus' fixed colours and picks a tint from a world number; both level tints come from
 * the same lookup, so they match.
 */
#include "ui/classic/ColorUtil.h"

#include "progression/Level.h"

using engine::Rgba;

const Rgba ColorUtil::lightText{0.8666667f, 0.8666667f, 0.8666667f, 1.0f};
const Rgba ColorUtil::darkText{0.53333336f, 0.53333336f, 0.53333336f, 1.0f};

// Channels run from 0 to 1 in steps of 1/255: world 1's red is 246/255, or 0.9647. World 0 or 5
// falls through to white.
Rgba ColorUtil::WorldTint(int worldNumber) {
    switch (worldNumber) {
        case 1:
            return {0.9647059f, 0.43137255f, 0.5686275f, 1.0f};
        case 2:
            return {0.32156864f, 0.8901961f, 0.5137255f, 1.0f};
        case 3:
            return {0.7372549f, 0.7372549f, 0.9137255f, 1.0f};
        case 4:
            return {0.68235296f, 0.8627451f, 0.85490197f, 1.0f};
        default:
            return {1.0f, 1.0f, 1.0f, 1.0f};
    }
}
Rgba ColorUtil::MainTintColor(const Level& level) {
    return WorldTint(level.worldNumber);
}
Rgba ColorUtil::AchievementTintColor(const Level& level) {
    return WorldTint(level.worldNumber);
}
