#pragma once
// Growing and shrinking arrays one element at a time, as inspector lists are edited.
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace Orvik {

struct ArrayHelper {
    template <class T>
    static T& AddArrayElement(std::vector<T>& array, T element = T()) {
        array.push_back(std::move(element));
        return array.back();
    }

    // A bad index is logged and changes nothing.
    template <class T>
    static void DeleteArrayElement(std::vector<T>& array, int index) {
        if (index < 0 || index >= static_cast<int>(array.size())) {
            engine::log().warning("invalid index in DeleteArrayElement: " + std::to_string(index));
            return;
        }
        array.erase(array.begin() + index);
    }
};

}  // namespace Orvik
