#pragma once

#include <QLoggingCategory>

// What the system answered that the player is not told of, and at debug level each place looked
// at for the game, with why it was passed over
// (QT_LOGGING_RULES="fragdeck.*.debug=true" shows them with the logic's own).
Q_DECLARE_LOGGING_CATEGORY(PlatformLog)
