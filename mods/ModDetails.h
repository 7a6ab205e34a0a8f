#pragma once

#include <QString>

class MainView;
class Module1;

// The title of the mod folder mod in gameFolder as its descriptor gives it; the folder's name when
// it gives none.
QString ModTitle(const QString& gameFolder, const QString& mod);

// The selected mod's descriptor turned into what the main window shows, and the command-line part
// and web address recorded for it.
class ModDetails {
  public:
    ModDetails(MainView& view, Module1& module);

    // The selected mod's web address; empty for none.
    QString ModUrl;

    // The list's selection event: title, excerpt, ModArguments (the mod's own command line only)
    // and ModUrl for the selected mod.
    void ShowModDetails();

    struct PopupContent {
        QString title;
        QString description;
    };
    // The full title and description for the description popup, read afresh.
    PopupContent DescriptionPopupContent() const;

    // Whether the selected mod's descriptor has a description.
    bool HasDescription() const;

    // Opens ModUrl in the browser, telling the player when it does not open; nothing when it is
    // empty.
    void OpenModWebsite() const;

  private:
    QString Read(const QString& key) const;

    MainView& view_;
    Module1& module_;
};
