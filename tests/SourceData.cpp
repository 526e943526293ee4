// Every engine a test makes reads the checkout's data unless the test names another folder.
#include "platform/core/Engine.h"

namespace {
const bool sourceDataSet = [] {
    engine::Engine::setDefaultDataDir(TAMBERLO_SOURCE_DATA);
    return true;
}();
}  // namespace
