#pragma once
// Whether the device is a tablet, answered once per process.
#include <string>

namespace Orvik {

struct DeviceUtility {
    static bool isTablet;
    static bool isTabletCalculated;

    static bool IsTablet();
    // The rule itself: a tablet model name, or a diagonal over 6.5 inches.
    static bool IsTablet(const std::string& model, float widthPixels, float heightPixels,
                         float dpi);
    // What the device calls itself ("" on the desktop unless the front end sets it).
    static std::string deviceModel;

    static void resetStatics();
};

}  // namespace Orvik
