#pragma once

#include <QLoggingCategory>

// Failures around the selected mod that the player is not told of.
Q_DECLARE_LOGGING_CATEGORY(ModsLog)
