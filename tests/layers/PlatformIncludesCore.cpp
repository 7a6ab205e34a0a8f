// Must not build: the platform layer knows nothing of the logic.
#include "core/MainLogic.h"
