#pragma once

#include <QString>

class MainView;
class QObject;
struct ModDescriptor;
struct Mod;

// What the windows show of a mod, and what its descriptor adds to starting it. A descriptor
// without a title counts as none for the main window, the mod's own arguments and its address.

// The title its descriptor gives mod; the folder's name when it gives none.
QString ModTitle(const Mod& mod);

// The mod's own arguments: empty or beginning with a blank. The launch options are added when the
// game starts, as they are then.
QString ModArguments(const Mod& mod);

// The mod's web address as the browser needs it; empty for none.
QString ModWebAddress(const Mod& mod);

// The main window's title and description excerpt for the selected mod.
void ShowModDetails(const Mod& mod, MainView& view);

// The full title and description for the description popup; the description empty for none.
struct PopupContent {
    QString title;
    QString description;
};
PopupContent DescriptionPopupContent(const Mod& mod);

// Opens the mod's web address in the browser, telling the player in language when it does not
// open (OpenAddressForPlayer, with watcher); nothing when it has none.
void OpenModWebsite(const Mod& mod, MainView& view, const QString& language, QObject& watcher);
