/*
 * Defines the windows' logging category; by default only warnings and worse are shown.
 */
#include "ui/Log.h"

Q_LOGGING_CATEGORY(UiLog, "fragdeck.ui", QtWarningMsg)
