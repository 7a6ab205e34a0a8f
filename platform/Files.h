#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace platform {

// Which files an existence test accepts, as the Windows attribute filters do.
enum class FileFilter {
    NormalOnly,    // regular files that are neither hidden nor system files
    HiddenIncluded // regular files, hidden ones too (system files still not)
};

// The path as it exists on disk. Folders copied from Windows media mix letter case, so on Linux a
// component that is not found by its exact name is matched case-insensitively (exact first;
// among several case variants, the first by byte order). Separators are kept as written, doubled
// ones too. A path with a component that exists in no case comes back unchanged. Windows matches
// names whatever their case itself: there the path comes back as it is.
QString ResolvePath(const QString& path);

// Where a file at path is written: an existing file in any letter case, else a new file of that
// name in its folder as found by ResolvePath.
QString ResolvePathForWriting(const QString& path);

// Whether path names a regular file (not a folder), or a link to one, accepted by filter, looked
// up as ResolvePath. On Linux a file is hidden when its name starts with "." or the DOS attributes
// Wine and Samba keep in the "user.DOSATTRIB" extended attribute say so; system only by them. On
// Windows by the file's attributes.
bool FileExists(const QString& path, FileFilter filter);

// A direct subfolder of a folder, and whether it holds the file asked for.
struct Subfolder {
    QString name;
    bool holdsFile = false; // as FileExists(folder/name/fileName, FileFilter::HiddenIncluded)
};

// The direct subfolders of folder (looked up as ResolvePath), in no particular order: hidden ones
// and links to folders included; each with whether it holds fileName (a name, in any letter
// case), found in the same pass. nullopt when folder cannot be listed (missing, not a folder,
// unreadable, empty text).
std::optional<std::vector<Subfolder>> ListSubfolders(const QString& folder, QStringView fileName);

// Whether anything is at path as written, a dangling link included.
bool AnythingAt(const QString& path);

} // namespace platform
