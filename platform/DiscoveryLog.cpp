/*
 * Defines the fragdeck.discovery category; only warnings and worse show by default.
 */
#include "platform/DiscoveryLog.h"

Q_LOGGING_CATEGORY(DiscoveryLog, "fragdeck.discovery", QtWarningMsg)
