/*
 * Turns an InstallPreview into the text the player reads before installing. It opens with the
 * version, the destination, and the file count with its size, then adds one headed section for
 * each list that is not empty. Each string comes in English and French, and the language code
 * picks one of them once for the whole text.
 */
#include "install/InstallPreview.h"

#include <QLocale>

namespace {

// A list under its heading, one entry a line; nothing when the list is empty.
QString Section(const QString& heading, const QStringList& lines) {
    if (lines.isEmpty())
        return {};
    // Two newlines set the section apart from what comes before it, and each entry sits indented
    // on its own line: heading "Files:" with "a" and "b" gives "\n\nFiles:\n  a\n  b".
    return QStringLiteral("\n\n") + heading + QStringLiteral("\n  ") +
           lines.join(QStringLiteral("\n  "));
}

QString Size(qint64 bytes, bool french) {
    // One decimal place in traditional 1024-based units, with the locale's decimal mark: 1536
    // bytes reads "1.5 KB" in English, with a comma in place of the point in French.
    return QLocale(french ? QLocale::French : QLocale::English)
        .formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat);
}

} // namespace

QString DescribeInstall(const InstallPreview& preview, const QString& language) {
    // Only "frt" picks French; any other code, empty included, falls back to English.
    const bool french = language == QLatin1String("frt");
    const auto text = [french](const char* english, const char* inFrench) {
        return QString::fromUtf8(french ? inFrench : english);
    };
    QStringList readmes;
    for (const Readme& readme : preview.readmes)
        readmes << readme.name;
    QString described;
    if (!preview.version.isEmpty())
        described += text("Version %1\n", "Version %1\n").arg(preview.version);
    // An empty modFolder means the files go straight into the game's own folders.
    described += preview.modFolder.isEmpty()
                     ? text("Into the game's own folders.", "Dans les dossiers du jeu.")
                     : text("Into the folder \"%1\" of the game.",
                            "Dans le dossier «\u00a0%1\u00a0» du jeu.")
                           .arg(preview.modFolder);
    // The count is the number of targets; the size is the total the package declares, not one
    // measured here.
    described += QLatin1Char('\n') + text("%1 files, %2.", "%1 fichiers, %2.")
                                         .arg(preview.targets.size())
                                         .arg(Size(preview.byteCount, french));

    described += Section(text("Replaces these files of the game (kept, and put back when the mod "
                              "is removed):",
                              "Remplace ces fichiers du jeu (gardés, et remis en place quand le "
                              "mod est supprimé)\u00a0:"),
                         preview.replaced);
    described += Section(text("Adds these lines to the game's configuration:",
                              "Ajoute ces lignes à la configuration du jeu\u00a0:"),
                         preview.iniLines);
    described += Section(text("Needs what the game folder lacks (you may install it anyway):",
                              "A besoin de ce qui manque au dossier du jeu (vous pouvez "
                              "l'installer quand même)\u00a0:"),
                         preview.unmetRequirements);
    described += Section(
        text("Asks for what Fragdeck does not do:", "Demande ce que Fragdeck ne fait pas\u00a0:"),
        preview.notDone);
    // An archive's loose read-mes stay out of the game folder; an installer's may be among its
    // files.
    described += Section(
        text("Read-me files in the package:", "Fichiers à lire dans le paquet\u00a0:"), readmes);
    described += Section(text("Files:", "Fichiers\u00a0:"), preview.targets);
    return described;
}
