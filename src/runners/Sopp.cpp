#include "runners/Sopp.h"

// A mushroom adds nothing to a platform: runners bounce off anything tagged "sprett".
