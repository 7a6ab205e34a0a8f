#include "install/ModPackage.h"

#include "core/GameFolder.h"
#include "install/Archive.h"
#include "install/EntryPath.h"
#include "install/Installation.h"
#include "install/Layout.h"
#include "install/Umod.h"
#include "install/UmodManifest.h"
#include "mods/ModDescriptor.h"
#include "platform/Files.h"
#include "platform/FilesInside.h"
#include "platform/Paths.h"
#include "platform/ReadFile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QTemporaryFile>
#include <atomic>
#include <optional>

namespace {

// Manifests are a few kilobytes; anything far larger is no manifest of the game's.
constexpr qint64 ManifestLimit = 1 << 20;

// What the preview reads of an archive's readmes and descriptors, in all: a package of many shows
// the first ones' texts and the others by name.
constexpr qint64 PreviewTextBudget = 16 * Readme::TextBytes;

bool IsManifest(const UmodMember& member) {
    return (member.flags & UmodFile::ManifestFlags) == UmodFile::ManifestFlags;
}

QString FileKind(const QString& file) {
    return QFileInfo(file).suffix().toLower();
}

bool IsUmodName(const QString& file) {
    const QString kind = FileKind(file);
    return kind == QLatin1String("ut4mod") || kind == QLatin1String("ut2mod") ||
           kind == QLatin1String("umod");
}

// The names of the game folder's top-level folders, as the disk spells them.
QStringList GameTopFolders(const QString& gameFolder) {
    QStringList names;
    if (const auto folders = platform::ListSubfolders(gameFolder, u"UT2K4Mod.ini"))
        for (const platform::Subfolder& folder : *folders)
            names << folder.name;
    return names;
}

// target with its first folder spelt as the game folder spells it, whatever case the package
// uses: "maps/x.ut2" goes into the game's "Maps".
QString InGameSpelling(const QString& target, const QStringList& gameTopFolders) {
    const qsizetype slash = target.indexOf(u'/');
    if (slash < 0)
        return target;
    const QStringView top = QStringView(target).left(slash);
    for (const QString& folder : gameTopFolders)
        if (folder.compare(top, Qt::CaseInsensitive) == 0)
            return folder + target.mid(slash);
    return target;
}

// The mod folder a set of targets fills: the folder holding a UT2K4Mod.ini at the top.
QString ModFolderOf(const QStringList& targets) {
    for (const QString& target : targets) {
        const QStringList parts = target.split(u'/');
        if (parts.size() == 2 && parts[1].compare(u"UT2K4Mod.ini", Qt::CaseInsensitive) == 0)
            return parts[0];
    }
    return {};
}

// Whether an archive's file may be a readme it offers (at the top or under one wrapper folder) or a
// mod folder's descriptor (in a folder at the top or under one wrapper), read for the preview.
bool ShownInPreview(const QString& file) {
    const qsizetype depth = file.count(u'/');
    if (IsTextReadme(file))
        return depth <= 1;
    return depth >= 1 && depth <= 2 &&
           QStringView(file)
                   .sliced(file.lastIndexOf(u'/') + 1)
                   .compare(ModDescriptor::FileName, Qt::CaseInsensitive) == 0;
}

Readme ReadmeOf(const QString& name, const QByteArray& start) {
    return {name, IsTextReadme(name) ? ReadmeText(start) : QString()};
}

// The title a descriptor gives, read as the mod list reads it; empty when it gives none.
QString TitleOf(const QByteArray& descriptor) {
    return ParseModDescriptor(descriptor).title.value_or(QString());
}

// The first bytes of member, as many as a readme shows; none when it cannot be read.
QByteArray MemberStart(const UmodFile& umod, UmodMember member) {
    member.size = quint32(qMin<qint64>(member.size, Readme::TextBytes));
    Result<QByteArray> start = umod.ReadSmallMember(member, Readme::TextBytes);
    return start.Succeeded() ? start.Value() : QByteArray();
}

QString Requirement(const UmodRequirement& requirement) {
    const QString name =
        requirement.localProduct.isEmpty() ? requirement.product : requirement.localProduct;
    return requirement.version.isEmpty() ? name : name + QLatin1Char(' ') + requirement.version;
}

// The names in the game folder's folder that relative names whatever its case, case-folded; empty
// when it is not there, nullopt when it cannot be listed (a link on the way, say).
std::optional<QSet<QString>> NamesIn(const QString& gameFolder, const QString& relative) {
    Result<QString> spelt = relative.isEmpty() ? Result<QString>(QString())
                                               : platform::SpellingInside(gameFolder, relative);
    if (!spelt.Succeeded())
        return std::nullopt;
    const Result<QStringList> names = platform::ListInside(gameFolder, spelt.Value());
    if (!names.Succeeded())
        return names.Why().reason == Reason::FolderMissing ? std::optional(QSet<QString>())
                                                           : std::nullopt;
    QSet<QString> folded;
    for (const QString& name : names.Value())
        folded.insert(name.toCaseFolded());
    return folded;
}

} // namespace

Result<ModPackage> ModPackage::Open(const QString& file, const QString& gameFolder) {
    ModPackage package;
    package.file_ = file;
    package.gameFolder_ = gameFolder;
    const QStringList top = GameTopFolders(gameFolder);
    // A UMOD is known by its trailer; an archive by its content, whatever either is called. A
    // file named as a UMOD is told as a UMOD when it is none.
    if (IsUmodName(file)) {
        if (Result<> read = package.ReadUmod(file, top); !read.Succeeded())
            return read.Why();
    } else if (Result<> read = package.ReadArchive(top); !read.Succeeded()) {
        if (read.Why().reason != Reason::ArchiveNotRecognised)
            return read.Why();
        if (Result<> umod = package.ReadUmod(file, top); !umod.Succeeded())
            return umod.Why().reason == Reason::UmodNotUmod ? read.Why() : umod.Why();
    }
    package.ListReplaced();
    return package;
}

Result<> ModPackage::ReadUmod(const QString& path, const QStringList& gameTopFolders) {
    Result<UmodFile> opened = UmodFile::Open(path);
    if (!opened.Succeeded())
        return opened.Why();
    umod_ = std::make_shared<UmodFile>(std::move(opened.Value()));

    const auto manifestPart = [this](QStringView name) -> Result<std::optional<QByteArray>> {
        const std::optional<UmodMember> member = umod_->Member(name);
        if (!member)
            return std::optional<QByteArray>();
        Result<QByteArray> bytes = umod_->ReadSmallMember(*member, ManifestLimit);
        if (!bytes.Succeeded())
            return bytes.Why();
        return std::optional<QByteArray>(bytes.Value());
    };
    Result<std::optional<QByteArray>> ini = manifestPart(u"System\\Manifest.ini");
    if (!ini.Succeeded())
        return ini.Why();
    Result<std::optional<QByteArray>> localised = manifestPart(u"System\\Manifest.int");
    if (!localised.Succeeded())
        return localised.Why();
    const UmodManifest manifest =
        ParseUmodManifest(ini.Value().value_or(QByteArray()), localised.Value());

    placed_.clear();
    preview_ = {};
    for (const UmodMember& member : umod_->Members()) {
        if (IsManifest(member))
            continue;
        Result<QString> name = NormaliseEntryName(member.name);
        if (!name.Succeeded())
            return name.Why();
        const QString target = InGameSpelling(name.Value(), gameTopFolders);
        placed_.push_back({member.name, target});
        preview_.targets << target;
        preview_.byteCount += member.size;
    }
    if (placed_.empty())
        return Failure{Reason::PackageEmpty, {}};

    preview_.modFolder = ModFolderOf(preview_.targets);
    preview_.title = !manifest.localProduct.isEmpty() ? manifest.localProduct : manifest.product;
    preview_.version = manifest.version;
    preview_.iniEdits = manifest.iniEdits;
    // A native build's player may have a configuration of their own: the line goes there.
    const QString playerFolder = PlayerConfigurationFolder(gameFolder_);
    for (const IniEdit& edit : preview_.iniEdits) {
        const Result<IniEdit> placed = PlaceIniEdit(gameFolder_, playerFolder, edit);
        preview_.iniLines << IniLineText(gameFolder_, placed.Succeeded() ? placed.Value() : edit);
    }
    preview_.notDone = manifest.notDone;
    if (!manifest.readme.isEmpty()) {
        const std::optional<UmodMember> member = umod_->Member(manifest.readme);
        preview_.readmes.push_back(
            ReadmeOf(manifest.readme, member ? MemberStart(*umod_, *member) : QByteArray()));
    }
    const QString gameManifest =
        platform::ResolvePath(platform::GamePath(gameFolder_, u"System\\Manifest.ini"));
    const QByteArray game =
        platform::ReadRegularFile(gameManifest, ManifestLimit).value_or(QByteArray());
    for (const UmodRequirement& requirement : UnmetRequirements(manifest, game))
        preview_.unmetRequirements << Requirement(requirement);

    name_ = !preview_.modFolder.isEmpty() ? preview_.modFolder
            : !manifest.product.isEmpty() ? manifest.product
                                          : QFileInfo(file_).completeBaseName();
    if (preview_.title.isEmpty() && !preview_.modFolder.isEmpty()) {
        const QString descriptor = preview_.modFolder + u'/' + ModDescriptor::FileName.toString();
        for (const Placed& placed : placed_)
            if (placed.target.compare(descriptor, Qt::CaseInsensitive) == 0)
                if (const std::optional<UmodMember> member = umod_->Member(placed.source))
                    preview_.title = TitleOf(MemberStart(*umod_, *member));
    }
    if (preview_.title.isEmpty())
        preview_.title = name_;
    return Result<>::Done();
}

Result<> ModPackage::ReadArchive(const QStringList& gameTopFolders) {
    Result<ArchiveReader> reader = ArchiveReader::Open(file_);
    if (!reader.Succeeded())
        return reader.Why();
    std::vector<QString> files;
    QHash<QString, qint64> sizes;
    QHash<QString, QByteArray> starts; // of the files the preview shows or reads a title from
    qint64 startBytes = 0;
    while (true) {
        Result<std::optional<ArchiveEntry>> next = reader.Value().Next();
        if (!next.Succeeded())
            return next.Why();
        if (!next.Value())
            break;
        const ArchiveEntry& entry = *next.Value();
        // Links, devices and FIFOs are never made: a link unpacked first and written through
        // next is how archives climb out of the folder they go to.
        if (entry.kind != ArchiveEntry::Kind::File && entry.kind != ArchiveEntry::Kind::Folder)
            return Failure{Reason::EntryNotFile, entry.name};
        Result<QString> name = NormaliseEntryName(entry.name);
        if (!name.Succeeded())
            return name.Why();
        if (entry.kind == ArchiveEntry::Kind::File) {
            files.push_back(name.Value());
            sizes.insert(name.Value(), qMax<qint64>(0, entry.declaredSize));
            if (ShownInPreview(name.Value()) && startBytes < PreviewTextBudget) {
                Result<QByteArray> start = reader.Value().ReadStart(Readme::TextBytes);
                if (!start.Succeeded())
                    return start.Why();
                startBytes += start.Value().size();
                starts.insert(name.Value(), start.Value());
            }
        }
    }
    Result<InstallLayout> planned = PlanLayout(files, gameTopFolders);
    if (!planned.Succeeded())
        return planned.Why();
    const InstallLayout& layout = planned.Value();

    if (layout.kind == InstallLayout::Kind::Umod) {
        // The installer is unpacked aside, then read as any UMOD.
        unpackedUmod_ = std::make_shared<QTemporaryFile>();
        if (!unpackedUmod_->open())
            return Failure{Reason::FileNotWritten,
                           QDir::toNativeSeparators(unpackedUmod_->fileName())};
        Result<ArchiveReader> again = ArchiveReader::Open(file_);
        if (!again.Succeeded())
            return again.Why();
        while (true) {
            Result<std::optional<ArchiveEntry>> next = again.Value().Next();
            if (!next.Succeeded())
                return next.Why();
            if (!next.Value())
                return Failure{Reason::ArchiveDamaged,
                               QDir::toNativeSeparators(file_)}; // it changed since it was listed
            if (next.Value()->kind != ArchiveEntry::Kind::File ||
                NormaliseEntryName(next.Value()->name).Value() != layout.umod)
                continue;
            Result<> unpacked = again.Value().ReadData([this](QByteArrayView bytes) -> Result<> {
                if (unpackedUmod_->write(bytes.data(), bytes.size()) != bytes.size())
                    return Failure{Reason::FileNotWritten,
                                   QDir::toNativeSeparators(unpackedUmod_->fileName())};
                return Result<>::Done();
            });
            if (!unpacked.Succeeded())
                return unpacked.Why();
            break;
        }
        if (!unpackedUmod_->flush())
            return Failure{Reason::FileNotWritten,
                           QDir::toNativeSeparators(unpackedUmod_->fileName())};
        if (Result<> read = ReadUmod(unpackedUmod_->fileName(), gameTopFolders); !read.Succeeded())
            return read;
        // The archive's own readmes, beside the installer's.
        for (const QString& readme : layout.readmes)
            preview_.readmes.push_back(ReadmeOf(readme, starts.value(readme)));
        return Result<>::Done();
    }

    placed_.clear();
    preview_ = {};
    for (const Placement& placement : layout.files) {
        placed_.push_back({placement.source, placement.target});
        preview_.targets << placement.target;
        preview_.byteCount += sizes.value(placement.source);
    }
    preview_.modFolder = layout.modFolder;
    for (const QString& readme : layout.readmes)
        preview_.readmes.push_back(ReadmeOf(readme, starts.value(readme)));
    preview_.notDone = layout.leftOut;
    name_ = !layout.modFolder.isEmpty() ? layout.modFolder : QFileInfo(file_).completeBaseName();
    if (!layout.modFolder.isEmpty()) {
        const QString descriptor = layout.modFolder + u'/' + ModDescriptor::FileName.toString();
        for (const Placement& placement : layout.files)
            if (placement.target.compare(descriptor, Qt::CaseInsensitive) == 0)
                preview_.title = TitleOf(starts.value(placement.source));
    }
    if (preview_.title.isEmpty())
        preview_.title = name_;
    return Result<>::Done();
}

void ModPackage::ListReplaced() {
    // Each folder is listed once rather than looked through for each of the thousands of files a
    // package may bring.
    QHash<QString, std::optional<QSet<QString>>> folders;
    for (const QString& target : preview_.targets) {
        const qsizetype cut = target.lastIndexOf(u'/');
        const QString folder = cut < 0 ? QString() : target.first(cut);
        auto names = folders.find(folder);
        if (names == folders.end())
            names = folders.insert(folder, NamesIn(gameFolder_, folder));
        if (*names ? (*names)->contains(target.sliced(cut + 1).toCaseFolded())
                   : platform::AnythingAt(
                         platform::ResolvePath(platform::JoinedPath(gameFolder_, target))))
            preview_.replaced << target;
    }
}

Result<> ModPackage::Install(const std::function<bool(qint64, qint64)>& progress) const {
    std::atomic<bool> cancel = false;
    Result<Staging> begun = Staging::Begin(gameFolder_, name_, preview_.byteCount, &cancel);
    if (!begun.Succeeded())
        return begun.Why();
    Staging& staging = begun.Value();

    qint64 done = 0;
    // Each part written is counted, and the player may cancel between parts.
    const auto counted = [&](const Staging::Sink& sink) {
        return [&, sink](QByteArrayView bytes) -> Result<> {
            Result<> written = sink(bytes);
            done += bytes.size();
            if (!progress(done, qMax(done, preview_.byteCount)))
                cancel = true;
            return written;
        };
    };

    if (umod_) {
        for (const Placed& placed : placed_) {
            const std::optional<UmodMember> member = umod_->Member(placed.source);
            if (!member)
                return Failure{Reason::UmodDirectoryDamaged, QDir::toNativeSeparators(file_)};
            Result<> added = staging.AddFile(placed.target, [&](const Staging::Sink& sink) {
                return umod_->ReadMember(*member, counted(sink));
            });
            if (!added.Succeeded())
                return added.Why();
        }
    } else {
        Result<ArchiveReader> reader = ArchiveReader::Open(file_);
        if (!reader.Succeeded())
            return reader.Why();
        QHash<QString, QString> targets;
        for (const Placed& placed : placed_)
            targets.insert(placed.source, placed.target);
        qsizetype added = 0;
        while (true) {
            Result<std::optional<ArchiveEntry>> next = reader.Value().Next();
            if (!next.Succeeded())
                return next.Why();
            if (!next.Value())
                break;
            const ArchiveEntry& entry = *next.Value();
            if (entry.kind != ArchiveEntry::Kind::File && entry.kind != ArchiveEntry::Kind::Folder)
                return Failure{Reason::EntryNotFile, entry.name};
            Result<QString> name = NormaliseEntryName(entry.name);
            if (!name.Succeeded())
                return name.Why();
            const auto target = targets.constFind(name.Value());
            if (entry.kind != ArchiveEntry::Kind::File || target == targets.cend())
                continue;
            Result<> written = staging.AddFile(*target, [&](const Staging::Sink& sink) {
                return reader.Value().ReadData(counted(sink));
            });
            if (!written.Succeeded())
                return written.Why();
            ++added;
        }
        // The archive must still hold what the player was shown.
        if (added != targets.size())
            return Failure{Reason::ArchiveDamaged, QDir::toNativeSeparators(file_)};
    }
    return staging.Commit(preview_.iniEdits);
}
