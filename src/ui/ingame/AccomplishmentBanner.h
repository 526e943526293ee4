#pragma once
// A button of the curtains with no behaviour of its own.
#include "platform/interface/Selectable.h"

class AccomplishmentBanner : public engine::Button {};
