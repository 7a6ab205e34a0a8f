#pragma once

#include <QLoggingCategory>

// Each place looked at for the game and what it held, at debug level
// (QT_LOGGING_RULES="fragdeck.discovery.debug=true" shows them).
Q_DECLARE_LOGGING_CATEGORY(DiscoveryLog)
