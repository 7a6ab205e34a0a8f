#pragma once

#include <QLoggingCategory>

// Failures of the start-up, the mod list and the settings file that the player is not told of.
Q_DECLARE_LOGGING_CATEGORY(CoreLog)
