#pragma once
// The classic menus' colours: text greys and one tint per world.
#include "platform/core/Math.h"

class Level;

struct ColorUtil {
    static const engine::Rgba lightText;
    static const engine::Rgba darkText;

    // White for a world without a tint of its own.
    static engine::Rgba WorldTint(int worldNumber);
    static engine::Rgba MainTintColor(const Level& level);
    static engine::Rgba AchievementTintColor(const Level& level);
};
