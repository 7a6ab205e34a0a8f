#include "install/Layout.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

namespace {

// The game's own top-level folders, spelt as the game spells them.
const QStringList GameFolderNames = {
    QStringLiteral("System"),       QStringLiteral("Maps"),          QStringLiteral("Textures"),
    QStringLiteral("StaticMeshes"), QStringLiteral("Sounds"),        QStringLiteral("Music"),
    QStringLiteral("Animations"),   QStringLiteral("KarmaData"),     QStringLiteral("Speech"),
    QStringLiteral("Help"),         QStringLiteral("ForceFeedback"), QStringLiteral("Web"),
    QStringLiteral("Benchmark"),    QStringLiteral("Manual"),        QStringLiteral("Demos")};

// Where the game reads a file of each kind from, by its name's ending. System holds code,
// configuration, the texts of each language (.int English, .det German, .est Spanish, .frt
// French, .itt Italian, .kot Korean, .smt and .tmt Chinese), cache lists and player records.
const std::pair<QLatin1StringView, QLatin1StringView> FolderOfKind[] = {
    {QLatin1StringView("ut2"), QLatin1StringView("Maps")},
    {QLatin1StringView("u"), QLatin1StringView("System")},
    {QLatin1StringView("ucl"), QLatin1StringView("System")},
    {QLatin1StringView("ini"), QLatin1StringView("System")},
    {QLatin1StringView("int"), QLatin1StringView("System")},
    {QLatin1StringView("det"), QLatin1StringView("System")},
    {QLatin1StringView("est"), QLatin1StringView("System")},
    {QLatin1StringView("frt"), QLatin1StringView("System")},
    {QLatin1StringView("itt"), QLatin1StringView("System")},
    {QLatin1StringView("kot"), QLatin1StringView("System")},
    {QLatin1StringView("smt"), QLatin1StringView("System")},
    {QLatin1StringView("tmt"), QLatin1StringView("System")},
    {QLatin1StringView("upl"), QLatin1StringView("System")},
    {QLatin1StringView("utx"), QLatin1StringView("Textures")},
    {QLatin1StringView("usx"), QLatin1StringView("StaticMeshes")},
    {QLatin1StringView("uax"), QLatin1StringView("Sounds")},
    {QLatin1StringView("ogg"), QLatin1StringView("Music")},
    {QLatin1StringView("ukx"), QLatin1StringView("Animations")},
    {QLatin1StringView("ka"), QLatin1StringView("KarmaData")},
    {QLatin1StringView("demo4"), QLatin1StringView("Demos")},
};

const QStringList ReadmeKinds = {
    QStringLiteral("txt"),  QStringLiteral("htm"), QStringLiteral("html"),
    QStringLiteral("rtf"),  QStringLiteral("pdf"), QStringLiteral("doc"),
    QStringLiteral("docx"), QStringLiteral("md"),  QStringLiteral("nfo")};

const QStringList UmodKinds = {QStringLiteral("ut4mod"), QStringLiteral("ut2mod"),
                               QStringLiteral("umod")};

const QString ModDescriptor = QStringLiteral("UT2K4Mod.ini");

// What a failure names of what was found: a few names, enough to recognise the package.
QString Listed(const QStringList& names) {
    constexpr qsizetype Shown = 5;
    QString listed = names.first(std::min(names.size(), Shown)).join(QStringLiteral(", "));
    if (names.size() > Shown)
        listed += QStringLiteral(", …");
    return listed;
}

// A file's kind: its name's ending after the last dot, in lower case; none without a dot.
QString KindOf(const QString& file) {
    const qsizetype slash = file.lastIndexOf(u'/');
    const qsizetype dot = file.lastIndexOf(u'.');
    return dot > slash ? file.sliced(dot + 1).toLower() : QString();
}

QString LastPart(const QString& file) {
    return file.sliced(file.lastIndexOf(u'/') + 1);
}

bool IsReadme(const QString& file) {
    return ReadmeKinds.contains(KindOf(file));
}

bool IsUmod(const QString& file) {
    return UmodKinds.contains(KindOf(file));
}

std::optional<QString> FolderForKind(const QString& file) {
    const QString kind = KindOf(file);
    for (const auto& [ending, folder] : FolderOfKind) {
        if (kind == ending)
            return QString(folder);
    }
    return std::nullopt;
}

std::optional<QString> GameFolderName(const QString& folder) {
    for (const QString& name : GameFolderNames) {
        if (folder.compare(name, Qt::CaseInsensitive) == 0)
            return name;
    }
    return std::nullopt;
}

// Names as the game folder spells its top-level folders.
class GameSpelling {
  public:
    explicit GameSpelling(const QStringList& gameTopFolders) {
        for (const QString& folder : gameTopFolders) {
            exact_.insert(folder);
            if (!anyCase_.contains(folder.toCaseFolded()))
                anyCase_.insert(folder.toCaseFolded(), folder);
        }
    }

    // name's own spelling when the game folder has it, else any case of it, else name.
    QString Of(const QString& name) const {
        return exact_.contains(name) ? name : anyCase_.value(name.toCaseFolded(), name);
    }

  private:
    QSet<QString> exact_;
    QHash<QString, QString> anyCase_;
};

// What one level of the package holds: the files right in it, and its folders in the order they
// first appear.
struct Level {
    QString prefix; // "" at the top, "Wrapper/" under a wrapper folder
    QStringList files;
    QStringList folders;
    QStringList modFolders;
    // It holds a mod folder, a folder of the game's or a file of known kind.
    bool recognised = false;

    QStringList Found() const {
        QStringList found;
        for (const QString& folder : folders)
            found.append(prefix + folder + u'/');
        return found + files;
    }
};

Level ReadLevel(const std::vector<QString>& files, const QString& prefix) {
    Level level{prefix, {}, {}, {}, false};
    // Sets beside the lists: a hostile package may hold many thousand folders.
    QSet<QString> folders;
    QSet<QString> modFolders;
    for (const QString& file : files) {
        if (!file.startsWith(prefix))
            continue;
        const QString rest = file.sliced(prefix.size());
        const qsizetype slash = rest.indexOf(u'/');
        if (slash < 0) {
            level.files.append(file);
            level.recognised = level.recognised || FolderForKind(file).has_value();
            continue;
        }
        const QString folder = rest.first(slash);
        if (!folders.contains(folder)) {
            folders.insert(folder);
            level.folders.append(folder);
        }
        if (GameFolderName(folder)) {
            level.recognised = true;
        } else if (rest.sliced(slash + 1).compare(ModDescriptor, Qt::CaseInsensitive) == 0 &&
                   !modFolders.contains(folder)) {
            modFolders.insert(folder);
            level.modFolders.append(folder);
            level.recognised = true;
        }
    }
    return level;
}

} // namespace

Result<InstallLayout> PlanLayout(const std::vector<QString>& files,
                                 const QStringList& gameTopFolders) {
    if (files.empty())
        return Failure{Reason::PackageEmpty, {}};

    InstallLayout layout;
    const GameSpelling spelling(gameTopFolders);
    QStringList umods;
    std::copy_if(files.cbegin(), files.cend(), std::back_inserter(umods), IsUmod);
    if (umods.size() > 1)
        return Failure{Reason::SeveralUmods, Listed(umods)};
    if (umods.size() == 1) {
        layout.kind = InstallLayout::Kind::Umod;
        layout.umod = umods.first();
        for (const QString& file : files) {
            if (file != layout.umod)
                (IsReadme(file) ? layout.readmes : layout.leftOut).append(file);
        }
        return layout;
    }

    const Level top = ReadLevel(files, {});
    for (const QString& file : top.files) {
        if (file.compare(ModDescriptor, Qt::CaseInsensitive) == 0)
            return Failure{Reason::ModWithoutFolder, file};
    }
    // One folder holding everything else than readmes and such is a wrapper: the archive's name
    // made a folder, or the mod folder doubled.
    const bool wrapped = !top.recognised && top.folders.size() == 1;
    const Level level = wrapped ? ReadLevel(files, top.folders.first() + u'/') : top;
    if (!level.recognised)
        return Failure{Reason::LayoutNotRecognised, Listed(level.Found())};
    if (level.modFolders.size() > 1) {
        QStringList found;
        for (const QString& folder : level.modFolders)
            found.append(level.prefix + folder + u'/');
        return Failure{Reason::TwoModFolders, Listed(found)};
    }

    if (!level.modFolders.isEmpty()) {
        layout.kind = InstallLayout::Kind::ModFolder;
        layout.modFolder = spelling.Of(level.modFolders.first());
    } else {
        const bool gameFolders = std::any_of(level.folders.cbegin(), level.folders.cend(),
                                             [](const QString& f) { return GameFolderName(f); });
        layout.kind =
            gameFolders ? InstallLayout::Kind::GameFolders : InstallLayout::Kind::LooseFiles;
    }

    // Windows, and the game's own lookup on Linux, take names in any case as one; and no file can
    // be written where another file's folder goes.
    QSet<QString> targets;
    QSet<QString> targetFolders;
    QSet<QString> leftOutFolders;
    for (const QString& file : files) {
        const auto place = [&](const QString& target) -> Result<> {
            const QString folded = target.toCaseFolded();
            if (targets.contains(folded) || targetFolders.contains(folded))
                return Failure{Reason::SameTarget, target};
            for (qsizetype slash = folded.indexOf(u'/'); slash >= 0;
                 slash = folded.indexOf(u'/', slash + 1)) {
                if (targets.contains(folded.first(slash)))
                    return Failure{Reason::SameTarget, target.first(slash)};
                targetFolders.insert(folded.first(slash));
            }
            targets.insert(folded);
            layout.files.push_back({file, target});
            return Result<>::Done();
        };
        if (!file.startsWith(level.prefix)) {
            // Beside the wrapper: only readmes and such.
            (IsReadme(file) ? layout.readmes : layout.leftOut).append(file);
            continue;
        }
        const QString rest = file.sliced(level.prefix.size());
        const qsizetype slash = rest.indexOf(u'/');
        Result<> placed = Result<>::Done();
        if (slash < 0) {
            if (IsReadme(file)) {
                layout.readmes.append(file);
            } else if (const std::optional<QString> folder = FolderForKind(file)) {
                placed = place(spelling.Of(*folder) + u'/' + LastPart(file));
            } else {
                layout.leftOut.append(file);
            }
        } else if (const QString folder = rest.first(slash); level.modFolders.contains(folder)) {
            placed = place(layout.modFolder + rest.sliced(slash));
        } else if (const std::optional<QString> gameFolder = GameFolderName(folder)) {
            placed = place(spelling.Of(*gameFolder) + rest.sliced(slash));
        } else if (const QString found = level.prefix + folder + u'/';
                   !leftOutFolders.contains(found)) {
            leftOutFolders.insert(found);
            layout.leftOut.append(found);
        }
        if (!placed.Succeeded())
            return placed.Why();
    }
    return layout;
}
