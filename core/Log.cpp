/*
 * Defines CoreLog, which by default shows warnings and worse only.
 */
#include "core/Log.h"

Q_LOGGING_CATEGORY(CoreLog, "fragdeck.core", QtWarningMsg)
