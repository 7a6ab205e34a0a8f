#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// The separator that ends a game folder and joins game-relative paths.
QChar PathSeparator();

// folder + relative by plain concatenation, with the backslashes of the Windows-style relative
// path ("System\UT2004.exe") turned into the native separator. Nothing is added or removed: the
// folder is expected to end with the separator, and a doubled one stays.
QString GamePath(const QString& folder, QStringView relative);

// The same inside the subfolder of folder named subfolder (a mod's folder). That name is the
// folder's own, joined as it is: on Linux it may hold a backslash.
QString GamePath(const QString& folder, const QString& subfolder, QStringView relative);

// A folder typed as "~/..." with the home folder put in place of "~"; anything else unchanged.
QString ExpandHome(const QString& folder);

// The folder that holds the running executable.
QString ExecutableFolder();

} // namespace platform
