#pragma once

#include <QByteArray>
#include <vector>

namespace archivewriter {
struct FixtureEntry;
}

// RAR archives as fixtures: libarchive reads them but cannot write them, and the rar program is
// not free. Files are stored, not compressed, which is all a fixture needs.
namespace rarwriter {

enum class Version { Rar4, Rar5 };

// An archive of files, folders and symbolic links, as made on Windows; but a RAR 4 link, which only
// the Unix rar keeps, as made on Unix.
QByteArray Rar(Version version, const std::vector<archivewriter::FixtureEntry>& entries);

} // namespace rarwriter
