/*
 * Defines ModsLog, which by default logs only warnings and worse.
 */
#include "mods/Log.h"

Q_LOGGING_CATEGORY(ModsLog, "fragdeck.mods", QtWarningMsg)
