#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Whether path names a Windows executable (a file whose first two bytes are "MZ"); such a file
// runs through Wine.
bool IsWindowsExecutable(const QString& path);

// Starts program with arguments, detached and not waited for, never through a shell; it inherits
// the current folder and environment. A Windows executable is started as
// "wine <program> <arguments...>" with wine found on PATH; any other file directly. Returns an
// empty string on success, otherwise a short reason for the user, such as "the file does not
// exist", "Wine is not installed (no "wine" on PATH)", "the file is not executable" or the
// system's own error.
QString StartProgram(const QString& program, const QStringList& arguments);

} // namespace platform
