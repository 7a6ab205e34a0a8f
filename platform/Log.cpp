/*
 * Defines the fragdeck.platform category; only warnings and worse show by default.
 */
#include "platform/Log.h"

Q_LOGGING_CATEGORY(PlatformLog, "fragdeck.platform", QtWarningMsg)
