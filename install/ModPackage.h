#pragma once

#include "install/IniEdit.h"
#include "install/InstallPreview.h"
#include "platform/Result.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QTemporaryFile;
class UmodFile;

// A mod's downloaded file, a UMOD installer or an archive (which may hold one), read and checked
// against one game folder: what it would install where, shown before anything is written, then
// installed all or nothing.
class ModPackage {
  public:
    // Reads the package at file for gameFolder: a failure names what is wrong with it, and the
    // game folder is not touched.
    static Result<ModPackage> Open(const QString& file, const QString& gameFolder);

    const InstallPreview& Preview() const { return preview_; }
    // What the player removes it by: its mod folder, else the installer's product, else the
    // file's name.
    const QString& Name() const { return name_; }

    // Installs the package. progress hears the bytes written of those planned and answers false to
    // cancel; a cancel, like any failure, leaves the game folder as it was.
    Result<> Install(const std::function<bool(qint64 done, qint64 total)>& progress) const;

  private:
    struct Placed {
        QString source; // the member's name as the installer stores it, or the entry's, normalised
        QString target; // game-relative
    };

    ModPackage() = default;
    Result<> ReadUmod(const QString& path, const QStringList& gameTopFolders);
    Result<> ReadArchive(const QStringList& gameTopFolders);
    void ListReplaced();

    QString file_;
    QString gameFolder_;
    QString name_;
    // The installer, kept open from the preview to the install; unpacked from the archive into
    // a temporary file when the archive holds it.
    std::shared_ptr<UmodFile> umod_;
    std::shared_ptr<QTemporaryFile> unpackedUmod_;
    std::vector<Placed> placed_;
    InstallPreview preview_;
};
