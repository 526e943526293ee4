#pragma once
// A bounce mushroom. It is a plain platform; the bounce comes from its "sprett" tag, which the
// runner reacts to on landing.
#include "sim/PlatformComponent.h"

class Sopp : public PlatformComponent {};
