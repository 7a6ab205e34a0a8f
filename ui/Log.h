#pragma once

#include <QLoggingCategory>

// Failures of the windows that the player is not told of.
Q_DECLARE_LOGGING_CATEGORY(UiLog)
