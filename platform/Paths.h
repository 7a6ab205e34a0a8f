#pragma once

#include <QString>
#include <QStringView>

namespace platform {

// The separator that ends a game folder and joins game-relative paths.
QChar PathSeparator();

// folder and name joined by exactly one separator, whether or not folder ends with one (a game
// folder is kept as the settings file stores it) or name starts with one; the rest of name is
// taken as it is. folder alone when name is empty, name alone when folder is.
QString JoinedPath(const QString& folder, const QString& name);

// The Windows-style relative path ("System\UT2004.exe") inside folder: its backslashes turned
// into the native separator, joined to folder as JoinedPath does (a leading separator of relative
// is not doubled).
QString GamePath(const QString& folder, QStringView relative);

// The same inside the subfolder of folder named subfolder (a mod's folder). That name is the
// folder's own, joined as it is: on Linux it may hold a backslash.
QString GamePath(const QString& folder, const QString& subfolder, QStringView relative);

// A folder typed as "~/..." with the home folder put in place of "~"; anything else unchanged.
QString ExpandHome(const QString& folder);

// The folder that holds the running executable.
QString ExecutableFolder();

} // namespace platform
