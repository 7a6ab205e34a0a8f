#pragma once

#include <QLoggingCategory>

// Failures of the start-up, the mod list and the settings file that the player is not told of;
// at debug level, each place the game was looked for and why it was passed over.
Q_DECLARE_LOGGING_CATEGORY(CoreLog)
