/*
 * Decides whether the device counts as a tablet, by model name first and by screen diagonal
 * otherwise. The first IsTablet() call stores its answer until resetStatics, so deviceModel has to
 * be set before that call to have an effect.
 */
#include "toolkit/DeviceUtility.h"

#include <cmath>

#include "platform/core/Reset.h"
#include "platform/media/Input.h"

namespace Orvik {

bool DeviceUtility::isTablet = false;
bool DeviceUtility::isTabletCalculated = false;
std::string DeviceUtility::deviceModel;

namespace {
engine::ResetHook deviceReset([] { DeviceUtility::resetStatics(); });
}

void DeviceUtility::resetStatics() {
    isTablet = false;
    isTabletCalculated = false;
    deviceModel.clear();
}

bool DeviceUtility::IsTablet(const std::string& model, float width, float height, float dpi) {
    for (const char* name : {"Galaxy Tab", "Lenovo Tab", "Yoga Tab"})
        if (model.find(name) != std::string::npos) return true;
    // Without a known dpi there is no size in inches, and the answer is no.
    if (dpi <= 0.0f) return false;
    // 1600 by 2560 pixels at 320 dpi are 5 by 8 inches, a diagonal of about 9.4: a tablet.
    const float w = width / dpi, h = height / dpi;
    return std::sqrt(w * w + h * h) > 6.5f;
}

bool DeviceUtility::IsTablet() {
    if (!isTabletCalculated) {
        const engine::Input& in = engine::input();
        isTablet = IsTablet(deviceModel, static_cast<float>(in.screenWidth()),
                            static_cast<float>(in.screenHeight()), in.screenDpi());
        isTabletCalculated = true;
    }
    return isTablet;
}

}  // namespace Orvik
