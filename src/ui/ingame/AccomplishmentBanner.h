#pragma once
// A button of the curtains with no behaviour of its own.
#include "platform/Selectable.h"

class AccomplishmentBanner : public engine::Button {};
