/*
 * Holds each message and failure reason the program shows as a pair of English and French
 * templates, and turns one into a QString for a game language. TextOf maps a Message or a Reason
 * to its pair. InLanguage picks French only for the code "frt" and decodes the chosen literal as
 * UTF-8. MessageText and ReasonText are the two public ways in: MessageText leaves %1 and %2 for
 * the caller to fill with QString::arg, while ReasonText fills a reason's single %1 with the
 * failure's detail itself. A reason's text can then be the %1 or %2 of a message, or be logged on
 * its own, as MainLogic does when a scan fails.
 */
#include "core/Messages.h"

namespace {

// Both fields point at string literals, which live for the whole run. A Text is therefore passed
// and returned by value, with nothing to free.
struct Text {
    const char* english;
    const char* french;
};

// The match is exact and case-sensitive: "int", "FRT" or any other code gives English, so a game
// language with no texts here still gets readable messages.
bool IsFrench(const QString& language) {
    return language == QLatin1String("frt");
}

// The switch names each Message and has no default, so a compiler warning on unhandled enumerators
// can flag a new Message that lacks a text here. Placeholders are returned unfilled; for
// CouldNotStart, MessageText(...).arg(a).arg(b) puts a at %1 and b at %2, since arg replaces the
// lowest-numbered placeholder first.
Text TextOf(Message message) {
    switch (message) {
    case Message::CouldNotStart:
        return {"Could not start %1: %2.", "Impossible de lancer %1\u00a0: %2."};
    case Message::CouldNotCreateShortcut:
        return {"Could not create the shortcut: %1.",
                "Impossible de créer le raccourci\u00a0: %1."};
    case Message::SelectModForShortcut:
        return {"Select a mod in the list to make its shortcut.",
                "Sélectionnez un mod dans la liste pour créer son raccourci."};
    case Message::FullScreenNotInside:
        // FullScreenNotInside and FullScreenReadOnly say the setting was not made, a refusal to
        // touch the configuration. FullScreenNotWritten says it could not be made.
        return {"Fragdeck did not set full screen for this mod: its configuration \"%1\" is not a "
                "file inside the game folder.",
                "Fragdeck n'a pas activé le plein écran pour ce mod\u00a0: sa configuration "
                "«\u00a0%1\u00a0» n'est pas un fichier du dossier du jeu."};
    case Message::FullScreenNotWritten:
        return {"Fragdeck could not set full screen for this mod: its configuration \"%1\" cannot "
                "be written.",
                "Fragdeck n'a pas pu activer le plein écran pour ce mod\u00a0: sa configuration "
                "«\u00a0%1\u00a0» ne peut pas être modifiée."};
    // The handler that MainLogic's constructor registers with OnFirstFailure shows this message,
    // filling %1 with the settings file's path in native separators. SettingsNoHome takes its
    // place when the settings file has no path.
    case Message::SettingsNotSaved:
        return {
            "Fragdeck could not save its settings in \"%1\": it will not remember the game "
            "folder or the launch options next time.",
            "Fragdeck n'a pas pu enregistrer ses réglages dans «\u00a0%1\u00a0»\u00a0: il ne se "
            "souviendra ni du dossier du jeu ni des options de lancement la prochaine fois."};
    case Message::ChooseGameFolder:
        return {"Choose the game folder first: Fragdeck does not know yet where UT2004 is "
                "installed.",
                "Choisissez d'abord le dossier du jeu\u00a0: Fragdeck ne sait pas encore où UT2004 "
                "est installé."};
    // One sentence covers both ways an address can fail, AddressNotAllowed and AddressNotOpened
    // below, with the address as %1.
    case Message::CouldNotOpenAddress:
        return {"Could not open \"%1\": it is no web or mail address, or no browser or mail "
                "program is set up to open it.",
                "Impossible d'ouvrir «\u00a0%1\u00a0»\u00a0: ce n'est pas une adresse web ou de "
                "courriel, ou aucun navigateur ni logiciel de courriel n'est configuré pour "
                "l'ouvrir."};
    case Message::FullScreenReadOnly:
        return {"Fragdeck did not set full screen for this mod: its configuration \"%1\" is "
                "read-only.",
                "Fragdeck n'a pas activé le plein écran pour ce mod\u00a0: sa configuration "
                "«\u00a0%1\u00a0» est en lecture seule."};
    // It has no placeholder, so the settings-failure handler in MainLogic shows it as returned. It
    // ends with the same consequence as SettingsNotSaved.
    case Message::SettingsNoHome:
        return {"Fragdeck has no home folder to keep its settings in (HOME is not set): it will "
                "not remember the game folder or the launch options next time.",
                "Fragdeck n'a pas de dossier personnel où enregistrer ses réglages (HOME n'est pas "
                "défini)\u00a0: il ne se souviendra ni du dossier du jeu ni des options de "
                "lancement la prochaine fois."};
    case Message::CouldNotInstall:
        return {"Could not install the mod: %1.", "Impossible d'installer le mod\u00a0: %1."};
    case Message::InstallCancelled:
        return {"The install was cancelled: the game folder is as it was.",
                "L'installation est annulée\u00a0: le dossier du jeu est tel qu'il était."};
    // Whatever fills %2 starts on a line of its own, so a list spanning several lines reads as one
    // block under the first sentence.
    case Message::InstalledIntoGameFolders:
        return {"%1 is installed. Its files went into the game's folders:\n%2",
                "%1 est installé. Ses fichiers sont allés dans les dossiers du jeu\u00a0:\n%2"};
    // It states what a removal undoes; the files it keeps are listed by RemovedWithLeftovers
    // below.
    case Message::RemoveQuestion:
        return {"Remove %1? Fragdeck deletes the files it installed, puts back the game's files "
                "they replaced and takes out the configuration lines it added. Files changed "
                "since are kept.",
                "Supprimer %1\u00a0? Fragdeck efface les fichiers qu'il a installés, remet en "
                "place les fichiers du jeu qu'ils remplaçaient et retire les lignes de "
                "configuration qu'il a ajoutées. Les fichiers modifiés depuis sont gardés."};
    case Message::CouldNotRemove:
        return {"Could not remove the mod: %1.", "Impossible de supprimer le mod\u00a0: %1."};
    // %2 follows a line break, as in InstalledIntoGameFolders.
    case Message::RemovedWithLeftovers:
        return {"%1 is removed. These files were changed since it was installed, or could not be "
                "put back, and are still there:\n%2",
                "%1 est supprimé. Ces fichiers ont été modifiés depuis son installation, ou n'ont "
                "pas pu être remis en place, et sont toujours là\u00a0:\n%2"};
    // The option --game-folder is spelled out literally in both languages. This and the other
    // command-line messages below must change with the option names.
    case Message::NoGameFolderKnown:
        return {"No UT2004 folder is known yet: start Fragdeck once and choose it, or name one "
                "with --game-folder.",
                "Aucun dossier d'UT2004 n'est encore connu\u00a0: démarrez Fragdeck une fois pour "
                "le choisir, ou nommez-en un avec --game-folder."};
    case Message::NoGameInFolder:
        return {"%1 holds no UT2004.", "%1 ne contient pas UT2004."};
    case Message::NoSuchMod:
        return {"No mod is called %1 in %2.", "Aucun mod ne s'appelle %1 dans %2."};
    // %1 starts on the line after the heading, so it can hold one name per line.
    case Message::CloseModNames:
        return {"Mods with a close name:\n%1", "Mods au nom proche\u00a0:\n%1"};
    case Message::NotAModFile:
        return {"%1 is no mod file (UMOD installer, zip, 7z, rar or tar archive).",
                "%1 n'est pas un fichier de mod (installeur UMOD, archive zip, 7z, rar ou tar)."};
    // %1 is followed by a space and then the hint, so it takes a full sentence. Filled with the
    // UnknownOption text for "--x", it reads: Unknown option "--x". See fragdeck --help.
    case Message::CommandLineWrong:
        return {"%1 See fragdeck --help.", "%1 Voir fragdeck --help."};
    case Message::UnknownOption:
        return {"Unknown option \"%1\".", "Option inconnue\u00a0: «\u00a0%1\u00a0»."};
    case Message::MissingValue:
        return {"\"%1\" needs a value.", "«\u00a0%1\u00a0» attend une valeur."};
    case Message::UnexpectedValue:
        return {"\"%1\" takes no value.", "«\u00a0%1\u00a0» ne prend pas de valeur."};
    case Message::OneModFileAtATime:
        return {"One mod file at a time.", "Un seul fichier de mod à la fois."};
    case Message::OneCommandAtATime:
        // The command options are listed literally, so a new command option has to be added here
        // in both languages.
        return {"Choose one of --list, --launch, --add-to-steam, --install, --remove and a mod "
                "file.",
                "Choisissez une seule chose parmi --list, --launch, --add-to-steam, --install, "
                "--remove et un fichier de mod."};
    case Message::AllWithoutList:
        return {"--all goes with --list.", "--all s'emploie avec --list."};
    case Message::WaitWithoutLaunch:
        return {"--wait goes with --launch.", "--wait s'emploie avec --launch."};
    // Adding a mod to Steam.
    case Message::AddedToSteam:
        return {"%1 is in Steam's library for %2. Start Steam to play it from there.",
                "%1 est dans la bibliothèque Steam de %2. Lancez Steam pour y jouer depuis "
                "Steam."};
    case Message::CouldNotAddToSteam:
        return {"Could not add %1 to Steam: %2.", "Impossible d'ajouter %1 à Steam\u00a0: %2."};
    case Message::NotAddedForSteamUser:
        return {"Not added for %1: %2.", "Pas ajouté pour %1\u00a0: %2."};
    }
    return {"", ""}; // no message has another value
}

// Each reason with %1 where its detail goes.
Text TextOf(Reason reason) {
    // This follows the same pattern as the messages, but each text holds at most one placeholder,
    // %1, which ReasonText fills with the failure's detail. None ends with a full stop: put into a
    // message such as CouldNotInstall's "%1.", the message supplies it.
    switch (reason) {
    case Reason::FileMissing:
        return {"the file does not exist", "le fichier n'existe pas"};
    case Reason::NotExecutable:
        return {"the file is not executable", "le fichier n'est pas exécutable"};
    // %1 is the name that was not found on PATH. A reason without %1, such as WineMissing below,
    // drops any detail.
    case Reason::NotOnPath:
        return {"it is not installed (no \"%1\" on PATH)",
                "il n'est pas installé (aucun «\u00a0%1\u00a0» dans le PATH)"};
    case Reason::RelativeWinePrefix:
        return {"its Wine prefix \"%1\" is not an absolute path",
                "son préfixe Wine «\u00a0%1\u00a0» n'est pas un chemin absolu"};
    case Reason::WineMissing:
        return {"Wine is not installed (no \"wine\" on PATH)",
                "Wine n'est pas installé (aucun «\u00a0wine\u00a0» dans le PATH)"};
    case Reason::ProtonPrefix:
        return {"its Wine prefix is Proton's, where only Steam or the launcher that made it runs "
                "programs",
                "son préfixe Wine est celui de Proton, où seul Steam ou le lanceur qui l'a créé "
                "lance des programmes"};
    case Reason::PrefixWineMissing:
        return {"the Wine that its prefix runs with, \"%1\", is not installed",
                "le Wine de son préfixe, «\u00a0%1\u00a0», n'est pas installé"};
    case Reason::NameNotUtf8ForWine:
        return {"a name in its command line is not UTF-8 (as names unpacked from some Windows "
                "archives are), which Wine cannot pass on; rename the folder",
                "un nom de sa ligne de commande n'est pas en UTF-8 (comme les noms sortis de "
                "certaines archives Windows), et Wine ne peut pas le transmettre\u00a0; renommez "
                "le dossier"};
    case Reason::ArgumentHoldsNul:
        return {"an argument holds a NUL character", "un argument contient un caractère NUL"};
    // The detail is put in as text; detail "1" gives "it ended at once with exit status 1".
    // KilledAtOnce below works the same way with the signal.
    case Reason::ExitedAtOnce:
        return {"it ended at once with exit status %1",
                "il s'est arrêté aussitôt avec le code de sortie %1"};
    case Reason::KilledAtOnce:
        return {"it ended at once, stopped by signal %1",
                "il s'est arrêté aussitôt, tué par le signal %1"};
    case Reason::EditorNotInstalled:
        return {"the level editor is not installed; it comes only with the game's Windows build",
                "l'éditeur de niveaux n'est pas installé\u00a0; il n'existe que dans la version "
                "Windows du jeu"};
    case Reason::SteamPrefixMissing:
        return {"the game is Steam's copy, whose Wine prefix Steam's Proton has not made yet; "
                "Fragdeck makes none, and only Steam runs programs in it",
                "le jeu est la copie de Steam, dont Proton n'a pas encore créé le préfixe "
                "Wine\u00a0; Fragdeck n'en crée pas, et seul Steam y lance des programmes"};
    case Reason::DesktopFolderMissing:
        return {"the desktop folder \"%1\" does not exist",
                "le dossier du bureau «\u00a0%1\u00a0» n'existe pas"};
    case Reason::DesktopFolderReadOnly:
        return {"the desktop folder \"%1\" cannot be written",
                "le dossier du bureau «\u00a0%1\u00a0» n'accepte pas d'écriture"};
    case Reason::DesktopFolderTooLong:
        return {"the desktop folder's path \"%1\" is too long to hold a shortcut",
                "le chemin du dossier du bureau «\u00a0%1\u00a0» est trop long pour contenir un "
                "raccourci"};
    // It has no %1, so ReasonText returns it unchanged and drops the failure's detail.
    case Reason::ShortcutNamesTaken:
        return {"every name it could take is used by other files",
                "tous les noms qu'il pourrait prendre sont déjà pris par d'autres fichiers"};
    // The text holds a lone "%" but no "%1". ReasonText calls arg only when "%1" appears, so that
    // "%" reaches the player as written.
    case Reason::PercentAndEquals:
        return {"the program's path holds both \"%\" and \"=\", which no shortcut can start",
                "le chemin du programme contient à la fois «\u00a0%\u00a0» et «\u00a0=\u00a0», ce "
                "qu'aucun raccourci ne peut lancer"};
    case Reason::ControlCharacter:
        return {"the command holds a control character, which a shortcut cannot carry",
                "la commande contient un caractère de contrôle, qu'un raccourci ne peut pas "
                "porter"};
    case Reason::NameNotUtf8ForShortcut:
        return {"the command holds a name that is not UTF-8 (as names unpacked from some Windows "
                "archives are), which a shortcut cannot carry",
                "la commande contient un nom qui n'est pas en UTF-8 (comme les noms sortis de "
                "certaines archives Windows), qu'un raccourci ne peut pas porter"};
    case Reason::CommandTooLong:
        return {"the command is longer than a shortcut can carry",
                "la commande est plus longue que ce qu'un raccourci peut porter"};
    case Reason::NoShellLinks:
        return {"the shell cannot make shortcuts", "le shell ne sait pas créer de raccourcis"};
    case Reason::CommandNotInShortcut:
        return {"the command cannot be put in a shortcut",
                "la commande ne peut pas être mise dans un raccourci"};
    case Reason::ShortcutNotWritten:
        return {"the shortcut \"%1\" cannot be written",
                "le raccourci «\u00a0%1\u00a0» ne peut pas être écrit"};
    case Reason::FileReadOnly:
        return {"the file \"%1\" is read-only", "le fichier «\u00a0%1\u00a0» est en lecture seule"};
    case Reason::FileNotWritten:
        return {"the file \"%1\" cannot be written",
                "le fichier «\u00a0%1\u00a0» ne peut pas être écrit"};
    case Reason::FolderMissing:
        return {"the folder meant to hold \"%1\" does not exist",
                "le dossier qui doit contenir «\u00a0%1\u00a0» n'existe pas"};
    case Reason::FileNotInside:
        return {"\"%1\" is not a file inside the folder it must stay in",
                "«\u00a0%1\u00a0» n'est pas un fichier du dossier où il doit rester"};
    // MainLogic::ScanModFolders returns this reason, with the folder as detail, when the mod
    // folders cannot be listed. Detail "/games/g" gives: the folder "/games/g" cannot be read.
    case Reason::FolderNotReadable:
        return {"the folder \"%1\" cannot be read",
                "le dossier «\u00a0%1\u00a0» ne peut pas être lu"};
    case Reason::AddressNotAllowed:
        return {"\"%1\" is no web or mail address",
                "«\u00a0%1\u00a0» n'est pas une adresse web ou de courriel"};
    case Reason::AddressNotOpened:
        return {"no browser or mail program is set up to open \"%1\"",
                "aucun navigateur ni logiciel de courriel n'est configuré pour ouvrir "
                "«\u00a0%1\u00a0»"};
    case Reason::EntryNotFile:
        return {"the package holds a link, a device or a pipe, \"%1\", which Fragdeck never "
                "unpacks",
                "le paquet contient un lien, un périphérique ou un tube, «\u00a0%1\u00a0», que "
                "Fragdeck ne décompresse jamais"};
    case Reason::EntryNameAbsolute:
        return {"the package names a file outside the game folder, \"%1\"",
                "le paquet nomme un fichier hors du dossier du jeu, «\u00a0%1\u00a0»"};
    case Reason::EntryNameLeaves:
        return {"the package names a file that leads out of the game folder, \"%1\"",
                "le paquet nomme un fichier qui sort du dossier du jeu, «\u00a0%1\u00a0»"};
    case Reason::EntryNameDevice:
        return {"the package names a file \"%1\" that Windows takes for a device",
                "le paquet nomme un fichier «\u00a0%1\u00a0» que Windows prend pour un "
                "périphérique"};
    case Reason::EntryNameInvalid:
        return {"the package names a file \"%1\" that no file name can be",
                "le paquet nomme un fichier «\u00a0%1\u00a0» qu'aucun nom de fichier ne peut "
                "être"};
    case Reason::EntryNameTooLong:
        return {"the package names a file with too long a name, \"%1\"",
                "le paquet nomme un fichier au nom trop long, «\u00a0%1\u00a0»"};
    case Reason::EntryNameEmpty:
        return {"the package holds a file without a name, \"%1\"",
                "le paquet contient un fichier sans nom, «\u00a0%1\u00a0»"};
    // Unlike the entry-name reasons around it, it has no %1 and ignores the detail.
    case Reason::PackageEmpty:
        return {"the package holds no file", "le paquet ne contient aucun fichier"};
    case Reason::LayoutNotRecognised:
        return {"the package holds no mod folder, no folder of the game and no file the game "
                "reads, only %1",
                "le paquet ne contient ni dossier de mod, ni dossier du jeu, ni fichier que le jeu "
                "lit, seulement %1"};
    case Reason::TwoModFolders:
        return {"the package holds more than one mod folder: %1",
                "le paquet contient plus d'un dossier de mod\u00a0: %1"};
    case Reason::SeveralUmods:
        return {"the package holds more than one installer: %1",
                "le paquet contient plus d'un installeur\u00a0: %1"};
    case Reason::ModWithoutFolder:
        return {"the package holds the mod's \"%1\" without the mod's folder around it",
                "le paquet contient le «\u00a0%1\u00a0» du mod sans le dossier du mod autour"};
    case Reason::SameTarget:
        return {"two files of the package would go to \"%1\"",
                "deux fichiers du paquet iraient à «\u00a0%1\u00a0»"};
    case Reason::UmodNotReadable:
        return {"the file \"%1\" cannot be read",
                "le fichier «\u00a0%1\u00a0» ne peut pas être lu"};
    case Reason::UmodNotUmod:
        return {"\"%1\" is no UMOD installer", "«\u00a0%1\u00a0» n'est pas un installeur UMOD"};
    case Reason::UmodVersionUnknown:
        return {"the UMOD installer is of version %1, which Fragdeck does not know",
                "l'installeur UMOD est de version %1, que Fragdeck ne connaît pas"};
    case Reason::UmodSizeWrong:
        return {"the UMOD installer \"%1\" is incomplete (its size is not the size it records); "
                "download it again",
                "l'installeur UMOD «\u00a0%1\u00a0» est incomplet (sa taille n'est pas celle "
                "qu'il indique)\u00a0; téléchargez-le à nouveau"};
    case Reason::UmodChecksumWrong:
        return {"the UMOD installer \"%1\" is damaged (its checksum does not match); download "
                "it again",
                "l'installeur UMOD «\u00a0%1\u00a0» est endommagé (sa somme de contrôle ne "
                "correspond pas)\u00a0; téléchargez-le à nouveau"};
    case Reason::UmodDirectoryDamaged:
        return {"the list of files in the UMOD installer \"%1\" is damaged",
                "la liste des fichiers de l'installeur UMOD «\u00a0%1\u00a0» est endommagée"};
    case Reason::UmodMemberOutside:
        return {"the UMOD installer's file \"%1\" lies outside its data",
                "le fichier «\u00a0%1\u00a0» de l'installeur UMOD est en dehors de ses données"};
    case Reason::UmodMemberTooLarge:
        return {"the UMOD installer's file \"%1\" is too large",
                "le fichier «\u00a0%1\u00a0» de l'installeur UMOD est trop gros"};
    case Reason::NotEnoughSpace:
        return {"there is not enough free space in the game folder (%1 bytes needed)",
                "il n'y a pas assez d'espace libre dans le dossier du jeu (%1\u00a0octets "
                "nécessaires)"};
    case Reason::InstallCancelled:
        return {"it was cancelled", "il a été annulé"};
    case Reason::TooManyFiles:
        return {"it holds more than %1 files", "il contient plus de %1\u00a0fichiers"};
    case Reason::TooManyBytes:
        return {"it unpacks to more than %1 bytes", "il se décompresse en plus de %1\u00a0octets"};
    case Reason::TargetNotAllowed:
        return {"\"%1\" is no place inside the game folder where a mod may write",
                "«\u00a0%1\u00a0» n'est pas un emplacement du dossier du jeu où un mod peut "
                "écrire"};
    case Reason::TargetTwice:
        return {"it holds \"%1\" twice", "il contient deux fois «\u00a0%1\u00a0»"};
    case Reason::TargetInTheWay:
        return {"a folder or a link stands where \"%1\" goes",
                "un dossier ou un lien se trouve là où va «\u00a0%1\u00a0»"};
    case Reason::AlreadyInstalled:
        return {"a mod named \"%1\" is installed already",
                "un mod nommé «\u00a0%1\u00a0» est déjà installé"};
    case Reason::NotInstalledByFragdeck:
        return {"Fragdeck did not install \"%1\"", "Fragdeck n'a pas installé «\u00a0%1\u00a0»"};
    case Reason::ArchiveNotOpened:
        return {"the archive \"%1\" cannot be opened",
                "l'archive «\u00a0%1\u00a0» ne peut pas être ouverte"};
    case Reason::ArchiveNotRecognised:
        return {"\"%1\" is no zip, 7z, rar or tar archive",
                "«\u00a0%1\u00a0» n'est pas une archive zip, 7z, rar ou tar"};
    case Reason::ArchiveDamaged:
        return {"the archive \"%1\" is damaged or incomplete",
                "l'archive «\u00a0%1\u00a0» est endommagée ou incomplète"};
    case Reason::ArchiveEncrypted:
        return {"\"%1\" in the archive is protected by a password",
                "«\u00a0%1\u00a0» dans l'archive est protégé par un mot de passe"};
    case Reason::ArchiveTooManyEntries:
        return {"the archive holds more than %1 files and folders",
                "l'archive contient plus de %1 fichiers et dossiers"};
    case Reason::ArchiveNameTooLong:
        return {"a name in the archive is longer than %1 bytes",
                "un nom dans l'archive dépasse %1 octets"};
    case Reason::ArchiveTooLarge:
        return {"the archive unpacks to more than %1 bytes",
                "l'archive se décompresse en plus de %1 octets"};
    case Reason::ArchiveEntryTooLarge:
        return {"\"%1\" in the archive is larger than expected",
                "«\u00a0%1\u00a0» dans l'archive est plus grand que prévu"};
    // Adding a mod to Steam.
    case Reason::SteamNotFound:
        return {"Steam is not installed for this user", "Steam n'est pas installé pour cet "
                                                        "utilisateur"};
    // This is the only reason written as two sentences with a capital start, yet it too ends
    // without a full stop so that the message holding it can close the sentence.
    case Reason::SteamRunning:
        return {
            "Steam is running. Close Steam first (Steam menu, Exit), then try again: Steam "
            "writes its list of games back when it exits, over any change",
            "Steam est ouvert. Quittez d'abord Steam (menu Steam, Quitter), puis réessayez\u00a0: "
            "Steam réécrit sa liste de jeux en quittant, par-dessus tout changement"};
    case Reason::SteamNoUsers:
        return {"no one has signed in to the Steam in \"%1\" yet",
                "personne ne s'est encore connecté au Steam de «\u00a0%1\u00a0»"};
    case Reason::NotForSteamCommand:
        return {"\"%1\" holds a character that Steam's command line would take apart (a double "
                "quote, $, `, \\ or %)",
                "«\u00a0%1\u00a0» contient un caractère que la ligne de commande de Steam "
                "interpréterait (guillemet droit, $, `, \\ ou %)"};
    // The four ShortcutsFile reasons share the clause "it is left as it is", telling the player
    // that Steam's file was not changed.
    case Reason::ShortcutsFileCutShort:
        return {"Steam's list of games \"%1\" is cut short: it is left as it is",
                "la liste de jeux de Steam «\u00a0%1\u00a0» est tronquée\u00a0: elle est laissée "
                "telle quelle"};
    case Reason::ShortcutsFileUnknown:
        return {"Steam's list of games \"%1\" holds values Fragdeck does not know: it is left "
                "as it is",
                "la liste de jeux de Steam «\u00a0%1\u00a0» contient des valeurs que Fragdeck ne "
                "connaît pas\u00a0: elle est laissée telle quelle"};
    case Reason::ShortcutsFileTooDeep:
        return {"Steam's list of games \"%1\" nests its values deeper than any Steam writes: it "
                "is left as it is",
                "la liste de jeux de Steam «\u00a0%1\u00a0» imbrique ses valeurs plus "
                "profondément que Steam ne le fait\u00a0: elle est laissée telle quelle"};
    case Reason::ShortcutsFileTooLarge:
        return {"Steam's list of games \"%1\" is larger than any Steam writes: it is left as it "
                "is",
                "la liste de jeux de Steam «\u00a0%1\u00a0» est plus grande que Steam ne l'écrit "
                "jamais\u00a0: elle est laissée telle quelle"};
    // With a bare "%1" template, ReasonText returns the detail alone in either language; detail
    // "Permission denied" gives exactly that.
    case Reason::SystemError:
        // The system says it in its own language.
        return {"%1", "%1"};
    }
    return {"", ""}; // no reason has another value
}

// The conversion runs on every call, so each result is a new QString. The pointer passed is never
// null, because every Text returned above sets both fields to literals.
QString InLanguage(const Text& text, const QString& language) {
    return QString::fromUtf8(IsFrench(language) ? text.french : text.english);
}

} // namespace

// The caller fills %1 and %2 with QString::arg. A message without placeholders, such as
// InstallCancelled or OneModFileAtATime, is used as returned.
QString MessageText(Message message, const QString& language) {
    return InLanguage(TextOf(message), language);
}

// Unlike MessageText, this fills the placeholder itself, and passes the text to arg only when it
// holds "%1". Reasons without one, such as PackageEmpty, come back unchanged with the detail
// unused. MainLogic passes "int" when logging a failed scan, so that log line is English whatever
// the game language.
QString ReasonText(const Failure& failure, const QString& language) {
    const QString text = InLanguage(TextOf(failure.reason), language);
    // A detail is put in as it is, whatever "%" it holds (a path such as "/home/%1").
    return text.contains(QLatin1String("%1")) ? text.arg(failure.detail) : text;
}
