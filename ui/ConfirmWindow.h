#pragma once

#include "install/Readme.h"
#include "ui/WindowMover.h"

#include <QDialog>
#include <vector>

class ClickableLabel;
class QPlainTextEdit;
class SkinCheckBox;

// A skinned question before Fragdeck changes the game folder: installing a mod (object name
// "InstallPreview") or removing one ("RemoveQuestion"). A heading, what will be done as plain text
// that can be selected and copied, and the answer. Where the game's own files would be replaced,
// the player ticks a box to allow it before the answer can be yes. Enter gives the answer in focus,
// or else the safe one: yes to an install (when it may), no to a removal, which starts in focus.
// The arrows move between the answers; Escape answers no; a drag from the background moves the
// window. An install's readmes can be read in
// the place of the details, and back, by a command of their own.
class ConfirmWindow : public QDialog {
    Q_OBJECT

  public:
    // heading and details are shown as they are: plain text, which mods cannot mark up.
    ConfirmWindow(const char* name, const QString& heading, const QString& details,
                  bool asksToReplace, QWidget* owner);

    // Offers readmes to read in the place of the details: those with text, each under its name,
    // shown as plain text as they are given. Nothing to offer when none has text.
    void OfferReadmes(const std::vector<Readme>& readmes);

    ClickableLabel* heading;        // the mod's name
    QPlainTextEdit* details;        // what will be done
    QPlainTextEdit* readmeText;     // the readmes, in the place of details; hidden until asked for
    ClickableLabel* readmeCommand;  // "Read me": shows readmeText; hidden when there is nothing
    ClickableLabel* detailsCommand; // "Details": back to details, in readmeCommand's place
    SkinCheckBox* replaceBox;       // allows replacing files; hidden when none would be
    ClickableLabel* replaceCaption; // caption of replaceBox
    ClickableLabel* confirm;        // "Install" or "Remove"
    ClickableLabel* cancel;         // "Cancel"

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Confirm();
    // Shows the readmes, or the details again; the command that switches back takes the focus.
    void ShowReadmes(bool shown);

    WindowMover mover_{*this};
    ClickableLabel* safeAnswer_ = nullptr; // what Enter outside the answers gives
};
