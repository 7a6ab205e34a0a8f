/*
 * Defines the launch log category, which by default shows warnings and worse.
 */
#include "launch/Log.h"

Q_LOGGING_CATEGORY(LaunchLog, "fragdeck.launch", QtWarningMsg)
