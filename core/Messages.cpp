#include "core/Messages.h"

#include <iterator>
#include <optional>

namespace {

struct Text {
    const char* english;
    const char* french;
};

bool IsFrench(const QString& language) {
    return language == QLatin1String("frt");
}

// In the order of Message.
const Text Messages[] = {
    {"Could not start %1: %2.", "Impossible de lancer %1\u00a0: %2."},
    {"the level editor is not installed; it comes only with the game's Windows build",
     "l'éditeur de niveaux n'est pas installé\u00a0; il n'existe que dans la version Windows du "
     "jeu"},
    {"Could not create the shortcut: %1.", "Impossible de créer le raccourci\u00a0: %1."},
    {"every name it could take is used by other files",
     "tous les noms qu'il pourrait prendre sont déjà pris par d'autres fichiers"},
    {"the desktop folder's path \"%1\" is too long to hold a shortcut",
     "le chemin du dossier du bureau «\u00a0%1\u00a0» est trop long pour contenir un raccourci"},
    {"Select a mod in the list to make its shortcut.",
     "Sélectionnez un mod dans la liste pour créer son raccourci."},
    {"Fragdeck did not set full screen for this mod: its configuration \"%1\" is not a file inside "
     "the game folder.",
     "Fragdeck n'a pas activé le plein écran pour ce mod\u00a0: sa configuration «\u00a0%1\u00a0» "
     "n'est pas un "
     "fichier du dossier du jeu."},
    {"Fragdeck could not set full screen for this mod: its configuration \"%1\" cannot be "
     "written.",
     "Fragdeck n'a pas pu activer le plein écran pour ce mod\u00a0: sa configuration "
     "«\u00a0%1\u00a0» ne peut "
     "pas être modifiée."},
    {"Fragdeck could not save its settings in \"%1\": it will not remember the game folder or the "
     "launch options next time.",
     "Fragdeck n'a pas pu enregistrer ses réglages dans «\u00a0%1\u00a0»\u00a0: il ne se "
     "souviendra ni du "
     "dossier du jeu ni des options de lancement la prochaine fois."},
    {"Choose the game folder first: Fragdeck does not know yet where UT2004 is installed.",
     "Choisissez d'abord le dossier du jeu\u00a0: Fragdeck ne sait pas encore où UT2004 est "
     "installé."},
    {"Could not open \"%1\": it is no web or mail address, or no browser or mail program is set "
     "up to open it.",
     "Impossible d'ouvrir «\u00a0%1\u00a0»\u00a0: ce n'est pas une adresse web ou de courriel, ou "
     "aucun navigateur ni logiciel de courriel n'est configuré pour l'ouvrir."},
    {"Fragdeck did not set full screen for this mod: its configuration \"%1\" is read-only.",
     "Fragdeck n'a pas activé le plein écran pour ce mod\u00a0: sa configuration «\u00a0%1\u00a0» "
     "est en lecture seule."},
    {"Fragdeck has no home folder to keep its settings in (HOME is not set): it will not remember "
     "the game folder or the launch options next time.",
     "Fragdeck n'a pas de dossier personnel où enregistrer ses réglages (HOME n'est pas "
     "défini)\u00a0: il ne se souviendra ni du dossier du jeu ni des options de lancement la "
     "prochaine fois."},
};
static_assert(std::size(Messages) == int(Message::SettingsNoHome) + 1);

// The reasons the platform gives, in its own words; %1 stands for a path in them.
const Text Reasons[] = {
    {"the file does not exist", "le fichier n'existe pas"},
    {"the file is not executable", "le fichier n'est pas exécutable"},
    {"its Wine prefix \"%1\" is not an absolute path",
     "son préfixe Wine «\u00a0%1\u00a0» n'est pas un chemin absolu"},
    {"it is not installed (no \"%1\" on PATH)",
     "il n'est pas installé (aucun «\u00a0%1\u00a0» dans le PATH)"},
    {"Wine is not installed (no \"wine\" on PATH)",
     "Wine n'est pas installé (aucun «\u00a0wine\u00a0» dans le PATH)"},
    {"a name in its command line is not UTF-8 (as names unpacked from some Windows archives are), "
     "which Wine cannot pass on; rename the folder",
     "un nom de sa ligne de commande n'est pas en UTF-8 (comme les noms sortis de certaines "
     "archives Windows), et Wine ne peut pas le transmettre\u00a0; renommez le dossier"},
    {"an argument holds a NUL character", "un argument contient un caractère NUL"},
    {"the desktop folder \"%1\" does not exist",
     "le dossier du bureau «\u00a0%1\u00a0» n'existe pas"},
    {"the desktop folder \"%1\" cannot be written",
     "le dossier du bureau «\u00a0%1\u00a0» n'accepte pas d'écriture"},
    {"the program's path holds both \"%\" and \"=\", which no shortcut can start",
     "le chemin du programme contient à la fois «\u00a0%\u00a0» et «\u00a0=\u00a0», ce qu'aucun "
     "raccourci ne peut "
     "lancer"},
    {"the command holds a control character, which a shortcut cannot carry",
     "la commande contient un caractère de contrôle, qu'un raccourci ne peut pas porter"},
    {"the command holds a name that is not UTF-8 (as names unpacked from some Windows archives "
     "are), which a shortcut cannot carry",
     "la commande contient un nom qui n'est pas en UTF-8 (comme les noms sortis de certaines "
     "archives Windows), qu'un raccourci ne peut pas porter"},
    {"the shortcut \"%1\" cannot be written",
     "le raccourci «\u00a0%1\u00a0» ne peut pas être écrit"},
    {"it ended at once with exit status %1", "il s'est arrêté aussitôt avec le code de sortie %1"},
    {"it ended at once, stopped by signal %1", "il s'est arrêté aussitôt, tué par le signal %1"},
    {"its Wine prefix is Proton's, where only Steam or the launcher that made it runs programs",
     "son préfixe Wine est celui de Proton, où seul Steam ou le lanceur qui l'a créé lance des "
     "programmes"},
    {"the Wine that its prefix runs with, \"%1\", is not installed",
     "le Wine de son préfixe, «\u00a0%1\u00a0», n'est pas installé"},
};

// The path that reason holds where pattern has %1; nothing when reason is not pattern's.
std::optional<QString> Match(const QString& reason, const QString& pattern) {
    const qsizetype at = pattern.indexOf(QLatin1String("%1"));
    if (at < 0)
        return reason == pattern ? std::optional<QString>(QString()) : std::nullopt;
    const QStringView before = QStringView(pattern).first(at);
    const QStringView after = QStringView(pattern).sliced(at + 2);
    if (reason.size() < before.size() + after.size() || !reason.startsWith(before) ||
        !reason.endsWith(after))
        return std::nullopt;
    return reason.sliced(before.size(), reason.size() - before.size() - after.size());
}

} // namespace

QString MessageText(Message message, const QString& language) {
    const Text& text = Messages[int(message)];
    return QString::fromUtf8(IsFrench(language) ? text.french : text.english);
}

QString ReasonText(const QString& reason, const QString& language) {
    if (!IsFrench(language))
        return reason;
    for (const Text& text : Reasons) {
        const QString french = QString::fromUtf8(text.french);
        if (const std::optional<QString> path = Match(reason, QString::fromUtf8(text.english)))
            return french.contains(QLatin1String("%1")) ? french.arg(*path) : french;
    }
    return reason;
}
