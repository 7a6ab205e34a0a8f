#pragma once

#include <QLoggingCategory>

// Failures of launching and shortcuts that the player is not told of.
Q_DECLARE_LOGGING_CATEGORY(LaunchLog)
