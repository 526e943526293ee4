/*
 * Clears a pending quit request when the engine resets.
 */
#include "ui/splash/Application.h"

#include "platform/core/Reset.h"

namespace {
engine::ResetHook applicationReset([] { Application::resetStatics(); });
}
