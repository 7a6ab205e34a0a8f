#pragma once

#include "platform/ReplaceFile.h"

#include <QString>

// Profile (INI) files read and written with the observable behaviour of the Windows profile
// functions, but keeping every byte of the file that a write does not change.

// Callers that must tell an absent value from a present one pass this as the default.
inline const QString MissingValue = QStringLiteral("100");

// The value of key in section of file, cut to 254 characters; default when the file, the
// section or the key is missing. Section and key names match whatever their letter case.
QString ReadProfileValue(const QString& section, const QString& key, const QString& file,
                         const QString& defaultValue);

// Sets key in section of file to value, creating the file, section or key as needed. The file is
// replaced atomically (platform::ReplaceFile); a failure leaves the old file whole: a file the
// player made read-only is not replaced. Only a value that changes is written. A file that is
// there but cannot be read, or is too large, is left alone (FileNotWritten).
Result<> WriteProfileValue(const QString& section, const QString& key, const QString& value,
                           const QString& file);

// The same for a file that must stay inside folder, as a mod's configuration inside the game
// folder (platform::ChangeFileInside).
Result<> WriteProfileValueInside(const QString& section, const QString& key, const QString& value,
                                 const QString& file, const QString& folder);
