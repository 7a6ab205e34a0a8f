#include "install/Installation.h"

#include "core/GameFolder.h"
#include "core/ProfileFile.h"
#include "install/FileFingerprint.h"
#include "install/InstallLimits.h"
#include "platform/FileNames.h"
#include "platform/FilesInside.h"
#include "platform/FreeSpace.h"
#include "platform/ReplaceFile.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace {

// Fragdeck's own folder in the game's System folder, which the mod list never shows. It holds a
// folder per install: "staging-ID" while it unpacks and moves files, "installed-ID" once done.
// Each holds "new/N" (file N as unpacked), "kept/N" (the file N replaced), "journal" (written
// before the first file moves, so that a kill can be rolled back) and "record".
const QString OwnFolder = QStringLiteral("Fragdeck");
const QString StagingStart = QStringLiteral("staging-");
const QString InstalledStart = QStringLiteral("installed-");
const QString JournalName = QStringLiteral("journal");
const QString RecordName = QStringLiteral("record");
const QByteArray RecordHeader = "fragdeck-install 1";

// A record is read whole; the largest install's fits (names are at most MaxEntryNameBytes,
// percent-encoded).
constexpr qint64 MaxRecordBytes = qint64(256) << 20;
// Configuration files the game reads are small; a larger one is no configuration.
constexpr qint64 MaxIniBytes = qint64(16) << 20;
// What records and configuration lines take beside the files.
constexpr qint64 SpaceMargin = qint64(1) << 20;
constexpr int MaxNameCharacters = 1'024;

QString Joined(const QString& first, const QString& second) {
    return first + u'/' + second;
}

QString NewFile(const QString& folder, int slot) {
    return folder + QStringLiteral("/new/") + QString::number(slot);
}

QString KeptFile(const QString& folder, int slot) {
    return folder + QStringLiteral("/kept/") + QString::number(slot);
}

// Whether text holds a character that no name or configuration line may hold.
bool HoldsControl(QStringView text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x20; });
}

// Whether target is a game-relative path a mod may write: "/" separated, no empty, "." or ".."
// part, nothing a system would read as a drive or a stream, and not in Fragdeck's own folder.
bool IsPlaceForMod(const QString& target) {
    if (target.isEmpty() || platform::EncodeFileName(target).size() > MaxEntryNameBytes ||
        HoldsControl(target) || target.contains(u'\\') || target.contains(u':'))
        return false;
    const QStringList parts = target.split(u'/');
    for (const QString& part : parts) {
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
    }
    return !(parts.size() >= 2 &&
             parts.at(0).compare(QStringLiteral("System"), Qt::CaseInsensitive) == 0 &&
             parts.at(1).compare(OwnFolder, Qt::CaseInsensitive) == 0);
}

// The game's System folder as the game folder spells it, and Fragdeck's folder in it.
Result<QString> OwnFolderOf(const QString& gameFolder) {
    const Result<QString> system = platform::SpellingInside(gameFolder, QStringLiteral("System"));
    if (!system.Succeeded())
        return system.Why();
    return Joined(system.Value(), OwnFolder);
}

// Record lines: a keyword, then fields percent-encoded and separated by one blank.
QByteArray Field(const QString& text) {
    return platform::EncodeFileName(text).toPercentEncoding();
}

QString TextOfField(const QByteArray& field) {
    return platform::DecodeFileName(QByteArray::fromPercentEncoding(field));
}

QByteArray RecordText(const InstalledMod& mod) {
    QByteArray text = RecordHeader + "\nname " + Field(mod.name) + '\n';
    for (const QString& folder : mod.folders)
        text += "folder " + Field(folder) + '\n';
    for (const InstalledFile& file : mod.files) {
        text += "file " + QByteArray::number(file.slot) + ' ' + QByteArray::number(file.size) +
                ' ' + file.fingerprint + ' ' + (file.replaced ? "kept" : "new") + ' ' +
                Field(file.target) + '\n';
    }
    for (const IniEdit& line : mod.iniLines) {
        text += (line.playerFile ? "playerini " : "ini ") + Field(line.file) + ' ' +
                Field(line.section) + ' ' + Field(line.key) + ' ' + Field(line.value) + '\n';
    }
    return text;
}

// Records written before fingerprints were XXH3 hold SHA-256's 64 hex digits.
constexpr qsizetype Sha256HexDigits = 64;

bool IsFingerprint(const QByteArray& text) {
    return (text.size() == 32 || text.size() == Sha256HexDigits) &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A record as RecordText writes it; nullopt when anything in it is not what Fragdeck writes.
// Records lie in the game folder, which anything may write: every path must be a place for a mod,
// every number in bounds.
std::optional<InstalledMod> ParseRecord(const QByteArray& text) {
    if (!text.endsWith('\n'))
        return std::nullopt;
    QList<QByteArray> lines = text.chopped(1).split('\n');
    if (lines.size() < 2 || lines.at(0) != RecordHeader || !lines.at(1).startsWith("name "))
        return std::nullopt;
    InstalledMod mod;
    mod.name = TextOfField(lines.at(1).sliced(5));
    QSet<int> slots;
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines.at(i).split(' ');
        const QByteArray& kind = fields.at(0);
        if (kind == "folder" && fields.size() == 2) {
            mod.folders << TextOfField(fields.at(1));
            if (!IsPlaceForMod(mod.folders.back()))
                return std::nullopt;
        } else if (kind == "file" && fields.size() == 6) {
            InstalledFile file;
            bool slotOk = false;
            bool sizeOk = false;
            file.slot = fields.at(1).toInt(&slotOk);
            file.size = fields.at(2).toLongLong(&sizeOk);
            file.fingerprint = fields.at(3);
            file.replaced = fields.at(4) == "kept";
            file.target = TextOfField(fields.at(5));
            if (!slotOk || file.slot < 0 || file.slot >= MaxEntries || slots.contains(file.slot) ||
                !sizeOk || file.size < 0 || file.size > MaxUnpackedBytes ||
                !IsFingerprint(file.fingerprint) || (!file.replaced && fields.at(4) != "new") ||
                !IsPlaceForMod(file.target))
                return std::nullopt;
            slots.insert(file.slot);
            mod.files.push_back(std::move(file));
        } else if ((kind == "ini" || kind == "playerini") && fields.size() == 5) {
            IniEdit line{TextOfField(fields.at(1)), TextOfField(fields.at(2)),
                         TextOfField(fields.at(3)), TextOfField(fields.at(4)), kind == "playerini"};
            if (!IsPlaceForMod(line.file) || HoldsControl(line.section) || HoldsControl(line.key) ||
                HoldsControl(line.value))
                return std::nullopt;
            mod.iniLines.push_back(std::move(line));
        } else {
            return std::nullopt;
        }
    }
    return mod;
}

// The bytes of the file at relative, up to limit.
Result<QByteArray> ReadInside(const QString& gameFolder, const QString& relative, qint64 limit) {
    QByteArray bytes;
    const Result<> read =
        platform::ReadFileInside(gameFolder, relative, [&](QByteArrayView part) -> Result<> {
            if (bytes.size() + part.size() > limit)
                return Failure{Reason::FileNotWritten, relative};
            bytes += part;
            return Result<>::Done();
        });
    if (!read.Succeeded())
        return read.Why();
    return bytes;
}

std::optional<InstalledMod> ReadRecord(const QString& gameFolder, const QString& relative) {
    const Result<QByteArray> bytes = ReadInside(gameFolder, relative, MaxRecordBytes);
    return bytes.Succeeded() ? ParseRecord(bytes.Value()) : std::nullopt;
}

// Puts text at relative whole or not at all, synced: a journal must be on disk before anything
// it describes happens.
Result<> WriteInside(const QString& gameFolder, const QString& relative, const QByteArray& text) {
    return platform::ChangeFileInside(Joined(gameFolder, relative), gameFolder, MaxRecordBytes,
                                      [&](const std::optional<QByteArray>&) { return text; });
}

// Whether the file at relative is a regular file with the bytes fingerprint was taken of.
bool StillAsWritten(const QString& gameFolder, const QString& relative,
                    const QByteArray& fingerprint) {
    FileFingerprint xxh3;
    QCryptographicHash sha256(QCryptographicHash::Sha256);
    const bool older = fingerprint.size() == Sha256HexDigits;
    const Result<> read = platform::ReadFileInside(gameFolder, relative, [&](QByteArrayView part) {
        if (older)
            sha256.addData(part);
        else
            xxh3.Add(part);
        return Result<>::Done();
    });
    return read.Succeeded() && (older ? sha256.result().toHex() : xxh3.Hex()) == fingerprint;
}

bool IsKind(const QString& gameFolder, const QString& relative, platform::EntryKind kind) {
    const Result<platform::EntryKind> found = platform::EntryKindInside(gameFolder, relative);
    return found.Succeeded() && found.Value() == kind;
}

// Where line's file lies: the game folder, or the player's own configuration folder of a native
// build; empty when that is gone.
QString IniRoot(const QString& gameFolder, const IniEdit& line) {
    return line.playerFile ? PlayerConfigurationFolder(gameFolder) : gameFolder;
}

// Adds or takes out one configuration line through the atomic writer, never through a link.
Result<> ChangeIniLine(const QString& gameFolder, const IniEdit& line, bool add) {
    const QString root = IniRoot(gameFolder, line);
    // A file that is gone holds no line to take out, and is not to be made.
    if (!add && (root.isEmpty() || IsKind(root, line.file, platform::EntryKind::Missing)))
        return Result<>::Done();
    if (root.isEmpty())
        return Failure{Reason::FileNotWritten, line.file};
    return platform::ChangeFileInside(
        Joined(root, line.file), root, MaxIniBytes,
        [&](const std::optional<QByteArray>& old) -> std::optional<QByteArray> {
            const QByteArray bytes = old.value_or(QByteArray());
            return add ? AddProfileLine(bytes, line.section, line.key, line.value)
                       : RemoveProfileLine(bytes, line.section, line.key, line.value);
        });
}

// Undoes what the install of plan, staged in folder, did before it stopped: lines out, files back
// where they came from, then the folders it made when they are empty. False when something could
// not be put back: folder, with the files kept there, must then stay for another try.
bool RollBack(const QString& gameFolder, const QString& folder, const InstalledMod& plan) {
    using platform::EntryKind;
    bool whole = true;
    for (auto line = plan.iniLines.rbegin(); line != plan.iniLines.rend(); ++line) {
        // No file there, or no file of the game folder's: no line of the install's in it.
        const Result<> out = ChangeIniLine(gameFolder, *line, false);
        whole = (out.Succeeded() || out.Why().reason == Reason::FileNotInside) && whole;
    }
    for (auto file = plan.files.rbegin(); file != plan.files.rend(); ++file) {
        const QString unpacked = NewFile(folder, file->slot);
        const QString kept = KeptFile(folder, file->slot);
        // Its unpacked copy gone means it was moved into place; a file changed since is not
        // the install's to take away, and what it replaced then stays kept.
        if (IsKind(gameFolder, unpacked, EntryKind::Missing) &&
            IsKind(gameFolder, file->target, EntryKind::File)) {
            whole = StillAsWritten(gameFolder, file->target, file->fingerprint) &&
                    platform::RenameInside(gameFolder, file->target, unpacked).Succeeded() && whole;
        }
        if (file->replaced && IsKind(gameFolder, kept, EntryKind::File))
            whole = platform::RenameInside(gameFolder, kept, file->target).Succeeded() && whole;
    }
    for (auto made = plan.folders.rbegin(); made != plan.folders.rend(); ++made)
        (void)platform::RemoveEmptyFolderInside(gameFolder, *made);
    return whole;
}

// The folders of Fragdeck's own folder whose names start with start, game-relative.
QStringList OwnFoldersStarting(const QString& gameFolder, const QString& own,
                               const QString& start) {
    const Result<QStringList> names = platform::ListInside(gameFolder, own);
    QStringList found;
    if (!names.Succeeded())
        return found;
    for (const QString& name : names.Value()) {
        if (name.startsWith(start))
            found << Joined(own, name);
    }
    return found;
}

// Each install's folder with its record.
std::vector<std::pair<QString, InstalledMod>> Installs(const QString& gameFolder) {
    std::vector<std::pair<QString, InstalledMod>> installs;
    const Result<QString> own = OwnFolderOf(gameFolder);
    if (!own.Succeeded())
        return installs;
    for (const QString& folder : OwnFoldersStarting(gameFolder, own.Value(), InstalledStart)) {
        if (std::optional<InstalledMod> mod = ReadRecord(gameFolder, Joined(folder, RecordName)))
            installs.emplace_back(folder, std::move(*mod));
    }
    return installs;
}

} // namespace

Result<IniEdit> PlaceIniEdit(const QString& gameFolder, const QString& playerFolder,
                             const IniEdit& edit) {
    IniEdit line = edit;
    // A native build reads the player's own copy of a configuration it keeps there.
    line.playerFile =
        !playerFolder.isEmpty() && IsKind(playerFolder, edit.file, platform::EntryKind::File);
    const Result<QString> spelt =
        platform::SpellingInside(line.playerFile ? playerFolder : gameFolder, edit.file);
    if (!spelt.Succeeded())
        return spelt.Why();
    line.file = spelt.Value();
    return line;
}

QString IniLineText(const QString& gameFolder, const IniEdit& line) {
    const QString file = line.playerFile ? IniRoot(gameFolder, line) + line.file : line.file;
    return file + QStringLiteral(": [") + line.section + QStringLiteral("] ") + line.key + u'=' +
           line.value;
}

std::vector<InstalledMod> InstalledMods(const QString& gameFolder) {
    std::vector<InstalledMod> mods;
    for (auto& [folder, mod] : Installs(gameFolder))
        mods.push_back(std::move(mod));
    return mods;
}

Result<RemovalReport> RemoveInstalledMod(const QString& gameFolder, const QString& name) {
    using platform::EntryKind;
    std::vector<std::pair<QString, InstalledMod>> installs = Installs(gameFolder);
    const auto found = std::find_if(installs.begin(), installs.end(), [&](const auto& install) {
        return install.second.name == name;
    });
    if (found == installs.end())
        return Failure{Reason::NotInstalledByFragdeck, name};
    const QString& folder = found->first;
    const InstalledMod& mod = found->second;

    RemovalReport report;
    // The folders stay recorded while anything is, to go once they are empty.
    InstalledMod left{mod.name, {}, mod.folders, {}};
    for (const IniEdit& line : mod.iniLines) {
        if (!ChangeIniLine(gameFolder, line, false).Succeeded()) {
            report.notUndone << IniLineText(gameFolder, line);
            left.iniLines.push_back(line);
        }
    }
    for (const InstalledFile& file : mod.files) {
        const Result<EntryKind> kind = platform::EntryKindInside(gameFolder, file.target);
        bool free = kind.Succeeded() && kind.Value() == EntryKind::Missing;
        if (kind.Succeeded() && kind.Value() == EntryKind::File &&
            StillAsWritten(gameFolder, file.target, file.fingerprint)) {
            if (platform::RemoveFileInside(gameFolder, file.target).Succeeded()) {
                report.removed << file.target;
                free = true;
            } else {
                report.notUndone << file.target;
                left.files.push_back(file);
                continue;
            }
        } else if (!free) {
            // The player's now, or a link put there: neither is Fragdeck's to delete.
            report.kept << file.target;
        }
        if (!file.replaced)
            continue;
        // The file it replaced goes back once its place is free; until then it stays kept.
        if (free && platform::RenameInside(gameFolder, KeptFile(folder, file.slot), file.target)
                        .Succeeded()) {
            report.restored << file.target;
        } else {
            if (free)
                report.notUndone << file.target;
            left.files.push_back(file);
        }
    }
    for (auto made = mod.folders.rbegin(); made != mod.folders.rend(); ++made)
        (void)platform::RemoveEmptyFolderInside(gameFolder, *made);

    if (left.files.empty() && left.iniLines.empty()) {
        (void)platform::RemoveTreeInside(gameFolder, folder);
        (void)platform::RemoveEmptyFolderInside(gameFolder, folder.first(folder.lastIndexOf(u'/')));
    } else if (Result<> kept =
                   WriteInside(gameFolder, Joined(folder, RecordName), RecordText(left));
               !kept.Succeeded()) {
        return kept.Why();
    }
    return report;
}

bool RecoverInterruptedInstalls(const QString& gameFolder) {
    const Result<QString> own = OwnFolderOf(gameFolder);
    if (!own.Succeeded())
        return false;
    bool rolledBack = false;
    for (const QString& folder : OwnFoldersStarting(gameFolder, own.Value(), StagingStart)) {
        const QString journal = Joined(folder, JournalName);
        if (IsKind(gameFolder, journal, platform::EntryKind::Missing)) {
            // Killed while unpacking: nothing moved yet.
            (void)platform::RemoveTreeInside(gameFolder, folder);
        } else if (const std::optional<InstalledMod> plan = ReadRecord(gameFolder, journal)) {
            rolledBack = true;
            if (RollBack(gameFolder, folder, *plan))
                (void)platform::RemoveTreeInside(gameFolder, folder);
        }
        // A journal Fragdeck did not write is left alone, with whatever it keeps.
    }
    // Killed once the install was whole, before it tidied up.
    for (const QString& folder : OwnFoldersStarting(gameFolder, own.Value(), InstalledStart)) {
        (void)platform::RemoveFileInside(gameFolder, Joined(folder, JournalName));
        (void)platform::RemoveTreeInside(gameFolder, Joined(folder, QStringLiteral("new")));
    }
    (void)platform::RemoveEmptyFolderInside(gameFolder, own.Value());
    return rolledBack;
}

Staging::Staging(QString gameFolder, QString name, QString folder, const std::atomic<bool>* cancel)
    : gameFolder_(std::move(gameFolder)), name_(std::move(name)), folder_(std::move(folder)),
      cancel_(cancel) {}

Staging::Staging(Staging&& other) noexcept
    : gameFolder_(std::move(other.gameFolder_)), name_(std::move(other.name_)),
      folder_(std::exchange(other.folder_, QString())), unpacked_(std::move(other.unpacked_)),
      cancel_(other.cancel_), files_(std::move(other.files_)),
      foldedTargets_(std::move(other.foldedTargets_)),
      folderSpellings_(std::move(other.folderSpellings_)), bytes_(other.bytes_) {}

Staging& Staging::operator=(Staging&& other) noexcept {
    if (this != &other) {
        Abort();
        gameFolder_ = std::move(other.gameFolder_);
        name_ = std::move(other.name_);
        folder_ = std::exchange(other.folder_, QString());
        unpacked_ = std::move(other.unpacked_);
        cancel_ = other.cancel_;
        files_ = std::move(other.files_);
        foldedTargets_ = std::move(other.foldedTargets_);
        folderSpellings_ = std::move(other.folderSpellings_);
        bytes_ = other.bytes_;
    }
    return *this;
}

Staging::~Staging() {
    Abort();
}

Result<Staging> Staging::Begin(const QString& gameFolder, const QString& name, qint64 plannedBytes,
                               const std::atomic<bool>* cancel) {
    if (name.isEmpty() || name.size() > MaxNameCharacters || HoldsControl(name))
        return Failure{Reason::TargetNotAllowed, name};
    const std::vector<InstalledMod> installed = InstalledMods(gameFolder);
    if (std::any_of(installed.begin(), installed.end(),
                    [&](const InstalledMod& mod) { return mod.name == name; }))
        return Failure{Reason::AlreadyInstalled, name};
    const std::optional<qint64> free = platform::FreeSpace(gameFolder);
    if (free && *free < plannedBytes + SpaceMargin)
        return Failure{Reason::NotEnoughSpace, QString::number(plannedBytes + SpaceMargin)};

    const Result<QString> own = OwnFolderOf(gameFolder);
    if (!own.Succeeded())
        return own.Why();
    if (Result<bool> made = platform::MakeFolderInside(gameFolder, own.Value()); !made.Succeeded())
        return made.Why();
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString folder =
            Joined(own.Value(),
                   StagingStart + QString::number(QRandomGenerator::global()->generate(), 36));
        const Result<bool> made = platform::MakeFolderInside(gameFolder, folder);
        if (!made.Succeeded())
            return made.Why();
        if (!made.Value())
            continue; // another install's
        Staging staging(gameFolder, name, folder, cancel);
        for (const QString& inner : {QStringLiteral("new"), QStringLiteral("kept")}) {
            if (Result<bool> innerMade =
                    platform::MakeFolderInside(gameFolder, Joined(folder, inner));
                !innerMade.Succeeded())
                return innerMade.Why();
        }
        Result<platform::FolderInside> unpacked =
            platform::FolderInside::Open(gameFolder, Joined(folder, QStringLiteral("new")));
        if (!unpacked.Succeeded())
            return unpacked.Why();
        staging.unpacked_ = std::move(unpacked.Value());
        return staging;
    }
    return Failure{Reason::FileNotWritten, own.Value()};
}

bool Staging::Cancelled() const {
    return cancel_ && cancel_->load();
}

Result<> Staging::AddFile(const QString& target,
                          const std::function<Result<>(const Sink&)>& produce) {
    if (folder_.isEmpty())
        return Failure{Reason::FileNotWritten, target};
    if (Cancelled())
        return Failure{Reason::InstallCancelled, {}};
    if (!IsPlaceForMod(target))
        return Failure{Reason::TargetNotAllowed, target};
    if (int(files_.size()) >= MaxEntries)
        return Failure{Reason::TooManyFiles, QString::number(MaxEntries)};
    const QString folded = target.toCaseFolded();
    if (foldedTargets_.contains(folded))
        return Failure{Reason::TargetTwice, target};

    // Folders that only this mod makes are spelt as its first file spells them, so that
    // "Mod/a" and "mod/b" land in one folder even where letter case matters.
    QStringList parts = target.split(u'/');
    QString spelt;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        spelt += (i == 0 ? QString() : QStringLiteral("/")) + parts.at(i);
        const QString foldedFolder = spelt.toCaseFolded();
        if (const auto known = folderSpellings_.constFind(foldedFolder);
            known != folderSpellings_.constEnd())
            spelt = *known;
        else
            folderSpellings_.insert(foldedFolder, spelt);
    }
    const QString placed = parts.size() == 1 ? target : Joined(spelt, parts.back());

    const int slot = int(files_.size());
    Result<platform::NewFileInside> created = unpacked_->NewFile(QString::number(slot));
    if (!created.Succeeded())
        return created.Why();
    std::optional<platform::NewFileInside> file(std::move(created.Value()));
    FileFingerprint fingerprint;
    qint64 size = 0;
    const qint64 bytesBefore = bytes_;
    Result<> produced = produce([&](QByteArrayView part) -> Result<> {
        if (Cancelled())
            return Failure{Reason::InstallCancelled, {}};
        if (bytes_ + part.size() > MaxUnpackedBytes)
            return Failure{Reason::TooManyBytes, QString::number(MaxUnpackedBytes)};
        if (Result<> written = file->Write(part); !written.Succeeded())
            return written;
        bytes_ += part.size();
        size += part.size();
        fingerprint.Add(part);
        return Result<>::Done();
    });
    if (produced.Succeeded())
        produced = file->Finish();
    if (!produced.Succeeded()) {
        // The staging stays usable: the caller may skip a file.
        file.reset();
        (void)platform::RemoveFileInside(gameFolder_, NewFile(folder_, slot));
        bytes_ = bytesBefore;
        return produced;
    }
    foldedTargets_.insert(folded);
    files_.push_back({slot, placed, size, fingerprint.Hex(), false});
    return Result<>::Done();
}

Result<> Staging::Commit(const std::vector<IniEdit>& iniEdits,
                         const std::function<void(int done, int total)>& moved) {
    using platform::EntryKind;
    if (folder_.isEmpty())
        return Failure{Reason::FileNotWritten, name_};
    if (Cancelled())
        return Failure{Reason::InstallCancelled, {}};

    // What is where now, before anything moves: the plan the journal keeps.
    InstalledMod plan{name_, files_, {}, {}};
    // Each folder is looked at once, not once per file it holds.
    QSet<QString> knownFolders;
    for (InstalledFile& file : plan.files) {
        const Result<QString> spelt = platform::SpellingInside(gameFolder_, file.target);
        if (!spelt.Succeeded())
            return spelt.Why();
        file.target = spelt.Value();
        const QStringList parts = file.target.split(u'/');
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QString folder = parts.first(i).join(u'/');
            if (knownFolders.contains(folder))
                continue;
            const Result<EntryKind> kind = platform::EntryKindInside(gameFolder_, folder);
            if (!kind.Succeeded())
                return kind.Why();
            if (kind.Value() == EntryKind::Missing)
                plan.folders << folder;
            else if (kind.Value() != EntryKind::Folder)
                return Failure{Reason::TargetInTheWay, file.target};
            knownFolders.insert(folder);
        }
        const Result<EntryKind> kind = platform::EntryKindInside(gameFolder_, file.target);
        if (!kind.Succeeded())
            return kind.Why();
        if (kind.Value() == EntryKind::Folder || kind.Value() == EntryKind::Other)
            return Failure{Reason::TargetInTheWay, file.target};
        file.replaced = kind.Value() == EntryKind::File;
    }
    // Only the lines not there yet are the install's to take out again.
    const QString playerFolder = PlayerConfigurationFolder(gameFolder_);
    for (const IniEdit& edit : iniEdits) {
        if (!IsPlaceForMod(edit.file) || HoldsControl(edit.section) || HoldsControl(edit.key) ||
            HoldsControl(edit.value))
            return Failure{Reason::TargetNotAllowed, edit.file};
        const Result<IniEdit> placed = PlaceIniEdit(gameFolder_, playerFolder, edit);
        if (!placed.Succeeded())
            return placed.Why();
        const IniEdit& line = placed.Value();
        const QString root = line.playerFile ? playerFolder : gameFolder_;
        QByteArray bytes;
        if (!IsKind(root, line.file, EntryKind::Missing)) {
            const Result<QByteArray> read = ReadInside(root, line.file, MaxIniBytes);
            if (!read.Succeeded())
                return read.Why();
            bytes = read.Value();
        }
        const bool planned =
            std::find(plan.iniLines.begin(), plan.iniLines.end(), line) != plan.iniLines.end();
        const std::optional<QByteArray> added =
            AddProfileLine(bytes, line.section, line.key, line.value);
        if (!added)
            return Failure{Reason::FileNotWritten, line.file};
        if (!planned && *added != bytes)
            plan.iniLines.push_back(line);
    }

    const QByteArray journal = RecordText(plan);
    if (journal.size() > MaxRecordBytes)
        return Failure{Reason::TooManyFiles, QString::number(plan.files.size())};
    if (Result<> written = WriteInside(gameFolder_, Joined(folder_, JournalName), journal);
        !written.Succeeded())
        return written;

    qsizetype linesAdded = 0;
    // The folders files go to, walked to once each rather than once per file.
    std::map<QString, platform::FolderInside> places;
    const auto failed = [&](const Failure& why) -> Result<> {
        places.clear();
        CloseFolders();
        InstalledMod done = plan;
        done.iniLines.resize(linesAdded);
        // What could not be put back stays with the journal, for the next start to try again.
        if (RollBack(gameFolder_, folder_, done))
            Abort();
        else
            folder_.clear();
        return why;
    };
    for (const QString& folder : std::as_const(plan.folders)) {
        if (Result<bool> made = platform::MakeFolderInside(gameFolder_, folder); !made.Succeeded())
            return failed(made.Why());
    }
    const auto placeOf = [&](const QString& folder) -> Result<const platform::FolderInside*> {
        auto known = places.find(folder);
        if (known == places.end()) {
            Result<platform::FolderInside> opened =
                platform::FolderInside::Open(gameFolder_, folder);
            if (!opened.Succeeded())
                return opened.Why();
            known = places.emplace(folder, std::move(opened.Value())).first;
        }
        return &known->second;
    };
    const int total = int(plan.files.size());
    for (int done = 0; done < total; ++done) {
        if (Cancelled())
            return failed(Failure{Reason::InstallCancelled, {}});
        const InstalledFile& file = plan.files[done];
        const qsizetype cut = file.target.lastIndexOf(u'/');
        const QString name = file.target.sliced(cut + 1);
        const QString slot = QString::number(file.slot);
        const Result<const platform::FolderInside*> place =
            placeOf(cut < 0 ? QString() : file.target.first(cut));
        if (!place.Succeeded())
            return failed(place.Why());
        if (file.replaced) {
            const Result<const platform::FolderInside*> kept =
                placeOf(Joined(folder_, QStringLiteral("kept")));
            if (!kept.Succeeded())
                return failed(kept.Why());
            if (Result<> aside = place.Value()->Rename(name, *kept.Value(), slot);
                !aside.Succeeded())
                return failed(aside.Why());
        }
        if (Result<> placed = unpacked_->Rename(slot, *place.Value(), name); !placed.Succeeded())
            return failed(placed.Why());
        if (moved)
            moved(done + 1, total);
    }
    places.clear();
    for (const IniEdit& line : plan.iniLines) {
        if (Result<> added = ChangeIniLine(gameFolder_, line, true); !added.Succeeded())
            return failed(added.Why());
        ++linesAdded;
    }

    // Renaming the folder is what makes the install whole; a kill before it rolls back.
    if (Result<> recorded = WriteInside(gameFolder_, Joined(folder_, RecordName), journal);
        !recorded.Succeeded())
        return failed(recorded.Why());
    CloseFolders();
    const QString installed = Joined(
        folder_.first(folder_.lastIndexOf(u'/')),
        InstalledStart + folder_.sliced(folder_.lastIndexOf(u'/') + 1 + StagingStart.size()));
    if (Result<> renamed = platform::RenameInside(gameFolder_, folder_, installed);
        !renamed.Succeeded())
        return failed(renamed.Why());
    folder_.clear();
    (void)platform::RemoveFileInside(gameFolder_, Joined(installed, JournalName));
    (void)platform::RemoveTreeInside(gameFolder_, Joined(installed, QStringLiteral("new")));
    return Result<>::Done();
}

void Staging::CloseFolders() {
    unpacked_.reset();
}

void Staging::Abort() {
    CloseFolders();
    if (folder_.isEmpty())
        return;
    (void)platform::RemoveTreeInside(gameFolder_, folder_);
    (void)platform::RemoveEmptyFolderInside(gameFolder_, folder_.first(folder_.lastIndexOf(u'/')));
    folder_.clear();
}
