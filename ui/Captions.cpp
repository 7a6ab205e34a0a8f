/*
 * Sets the texts of labels in Fragdeck's windows from fixed tables, one table per window, each row
 * naming a label by object name with its English and French text. ApplyCaptions turns the language
 * into a French flag and picks the table by the window's object name. Apply then writes each row's
 * text into the matching direct child label, and moves the main window's tabs to their French
 * places when the language is French. The remaining functions give the chooser titles, the chooser
 * filter and the about text, where any language but "frt" gets English.
 */
#include "ui/Captions.h"

#include "install/ModFileKinds.h"
#include "ui/Author.h"
#include "ui/Tabs.h"

#include <QLabel>
#include <QWidget>

namespace {

// A row of a table; a null english marks the about text, which AboutText builds in the window's
// language, and french is then unused.
struct Caption {
    const char* control;
    const char* english;
    const char* french;
};

// In the order they are set.
const Caption MainWindowCaptions[] = {
    {"Label1", "Launch mod", "Lancer le mod"},
    {"Label2", "QUIT", "QUITTER"},
    {"Label3", "See the Website", "Voir le site web"},
    {"Label4", "About", "A propos"},
    {"Label7", nullptr, nullptr}, // the about text
    {"Label8", "Modlist", "Modlist"},
    {"Label9", "Scan", "Scanner"},
    {"Label13", "Create a Shortcut For This Mod", "Créer un raccourci pour ce mod"},
    {"Label14", "Show Mods without UT2K4Mod.ini", "Montrer les mods sans UT2K4Mod.ini"},
    {"Label15", "Contact me", "Me contacter"},
    {"Label17", "Launch options", "Options de lancement"},
    {"Label19", "Create a shortcut of Fragdeck", "Créer un raccourci de Fragdeck"},
    {"Label21", "Visit us", "Nous visiter"},
    {"Label22", "Browse…", "Parcourir…"},
    {"InstallCommand", "Install a mod…", "Installer un mod…"},
    {"RemoveCommand", "Remove this mod", "Supprimer ce mod"},
    {"SteamCommand", "Add to Steam", "Ajouter à Steam"},
};

const Caption LaunchOptionsWindowCaptions[] = {
    {"Label1", "Windowed", "Fenêtré"},
    {"Label2", "Launch Mods with these arguments", "Lancer les mods avec ces arguments"},
    {"Label3", "Create shortcuts with these arguments", "Créer les raccourcis avec ces arguments"},
    {"Label4", "Close", "Fermer"},
    {"Label5", "Launch UT2004", "Lancer UT2004"},
    {"Label6", "Launch UnrealEd", "Lancer UnrealEd"},
    {"Label7", "Resolution :", "Résolution :"},
    {"Label8", "Render :", "Rendu :"},
    {"Label9", "Launch options", "Options de lancement"},
};

const Caption QuitQuestionCaptions[] = {
    {"Label1", "QUIT ?", "QUITTER ?"},
    {"Label2", "YES !", "OUI !"},
    {"Label3", "NO !", "NON !"},
};

const Caption InstallPreviewCaptions[] = {
    {"ReplaceCaption", "Replace the game's files listed above",
     "Remplacer les fichiers du jeu listés ci-dessus"},
    {"ReadmeCommand", "Read me", "Lisez-moi"},
    {"DetailsCommand", "Details", "Détails"},
    {"ConfirmCommand", "Install", "Installer"},
    {"CancelCommand", "Cancel", "Annuler"},
};

const Caption RemoveQuestionCaptions[] = {
    {"ConfirmCommand", "Remove", "Supprimer"},
    {"CancelCommand", "Cancel", "Annuler"},
};

const Caption InstallProgressCaptions[] = {
    {"Heading", "Installing…", "Installation…"},
    {"CancelCommand", "Cancel", "Annuler"},
};

// French words are longer: the tabs of the main window move to fit them, and keep that place.
void FitFrenchTab(QLabel* tab) {
    // Tabs gives each tab's object name and French geometry; a label that matches no entry stays
    // where it is.
    for (const TabPlace& place : Tabs)
        if (tab->objectName() == QLatin1String(place.control))
            tab->setGeometry(place.french);
}

// N is deduced from the array, so a table needs no separate count.
template <std::size_t N>
void Apply(const Caption (&table)[N], bool french, const QString& language, QWidget* window,
           bool fitTabs = false) {
    for (const Caption& caption : table) {
        // Direct children only: the main window also owns the other windows and their labels.
        auto* label =
            window->findChild<QLabel*>(QLatin1String(caption.control), Qt::FindDirectChildrenOnly);
        // A row whose label the window lacks is passed over without error.
        if (!label)
            continue;
        // For example, Label4 in French becomes "A propos", while Label7, with null texts, gets
        // the whole about text.
        label->setText(caption.english
                           ? QString::fromUtf8(french ? caption.french : caption.english)
                           : AboutText(language));
        // Only the main window asks for this, and only French moves labels; English leaves them
        // where the window placed them.
        if (french && fitTabs)
            FitFrenchTab(label);
    }
}

} // namespace

void ApplyCaptions(const QString& language, QWidget* window) {
    // Only "int" and "frt" have tables: with "det", say, the function returns and the labels keep
    // what they already show.
    const bool french = language == QLatin1String("frt");
    if (!french && language != QLatin1String("int"))
        return;
    const QString name = window->objectName();
    // The object name chooses the table; a window with any other name is left as it is.
    if (name == QLatin1String("Form1"))
        Apply(MainWindowCaptions, french, language, window, true);
    else if (name == QLatin1String("Form3"))
        Apply(LaunchOptionsWindowCaptions, french, language, window);
    else if (name == QLatin1String("Form5"))
        Apply(QuitQuestionCaptions, french, language, window);
    else if (name == QLatin1String("InstallPreview"))
        Apply(InstallPreviewCaptions, french, language, window);
    else if (name == QLatin1String("RemoveQuestion"))
        Apply(RemoveQuestionCaptions, french, language, window);
    else if (name == QLatin1String("InstallProgress"))
        Apply(InstallProgressCaptions, french, language, window);
}

QString ModFileChooserTitle(const QString& language) {
    // Unlike ApplyCaptions, any language but "frt", unknown ones included, gets English here;
    // FolderChooserTitle and AboutTitle follow the same rule.
    return language == QLatin1String("frt") ? QStringLiteral("Installer un mod")
                                            : QStringLiteral("Install a mod");
}

QString ModFileChooserFilter() {
    // If ModFilePatterns gave "*.umod" and "*.zip", the filter would read "Mods (*.umod *.zip)".
    return QStringLiteral("Mods (") + ModFilePatterns().join(u' ') + u')';
}

QString FolderChooserTitle(const QString& language) {
    return language == QLatin1String("frt") ? QStringLiteral("Dossier d'UT2004")
                                            : QStringLiteral("UT2004 Folder");
}

QString AboutTitle(const QString& language) {
    return language == QLatin1String("frt") ? QStringLiteral("Informations")
                                            : QStringLiteral("Information");
}

QString AboutText(const QString& language) {
    const bool french = language == QLatin1String("frt");
    // Paragraphs are split by CRLF pairs; the signature and the website end the text on two lines
    // of their own.
    const QString twoBreaks = QStringLiteral("\r\n\r\n");
    const QString signature = Author::Name + QStringLiteral(" - ") + Author::SiteName;
    // French puts a space before "!" and ":", English none.
    return (french ? QStringLiteral("Bienvenue dans Fragdeck !")
                   : QStringLiteral("Welcome to Fragdeck!")) +
           twoBreaks +
           (french ? QStringLiteral("Fragdeck lance n'importe quel mod installé dans le dossier "
                                    "d'UT2004.")
                   : QStringLiteral("Fragdeck starts any mod installed in your UT2004 folder.")) +
           twoBreaks +
           (french ? QStringLiteral("Une suggestion ? Écrivez-moi à ")
                   : QStringLiteral("Suggestions are welcome: email me at ")) +
           Author::ContactAddress + twoBreaks + signature + QStringLiteral("\r\n") +
           Author::Website;
}
