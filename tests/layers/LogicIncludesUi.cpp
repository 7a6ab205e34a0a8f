// Must not build: the logic knows nothing of the windows.
#include "ui/MainWindow.h"
