/*
 * Forwards each message to the engine log at the matching level; the context object is accepted
 * for the callers' sake but not used.
 */
#include "toolkit/Log.h"

#include "platform/core/Log.h"

namespace Orvik {

void Log::Info(const std::string& message, const engine::Object*) {
    engine::log().message(message);
}

void Log::Warn(const std::string& message, const engine::Object*) {
    engine::log().warning(message);
}

void Log::Error(const std::string& message, const engine::Object*) {
    engine::log().error(message);
}

void Log::Exception(const std::exception& e, const engine::Object*) {
    engine::log().error(e.what());
}

}  // namespace Orvik
