// Must not build: the logic knows nothing of the windows.
#include "ui/Form1.h"
