#pragma once

#include "core/MainView.h"
#include "core/Module1.h"
#include "mods/ModDetails.h"
#include "ui/SkinnedWindow.h"

#include <QStringList>

class ClickableLabel;
class PictureBox;
class QLineEdit;
class QListWidget;
class QTimer;
class SkinCheckBox;

// The main window: the mod list, the about page and the folder prompt, with the tabs above them
// and the command labels below.
class Form1 : public SkinnedWindow, public MainView {
    Q_OBJECT

  public:
    Form1(Windows& windows, const QString& settingsFile);

    Module1 module;
    ModDetails details;

    // Runs the start-up sequence.
    void Load() override;
    // The program's own code never unloads the main window; the system may.
    bool QueryUnload(UnloadMode mode) override;

    // MainView
    QString FolderText() const override;
    void SetFolderText(const QString& text) override;
    void SetBigTitle(const QString& text) override;
    void SetExcerpt(const QString& text) override;
    void SetVersionLine(const QString& text) override;
    void SetFolderPromptText(const QString& text) override;
    void DisableScanTab() override;
    void HideArrows() override;
    void ApplyCaptions(const QString& language) override;
    void ShowListPanel() override;
    void HideListPanel() override;
    void ShowAboutPanel() override;
    void HideAboutPanel() override;
    void ShowFolderPanel() override;
    void HideFolderPanel() override;
    void ClearList() override;
    void AppendEntry(const QString& name) override;
    int EntryCount() const override;
    void SetCurrentIndex(int index) override;
    QString SelectedMod() const override;
    void ShowFolderError() override;
    void ShowMessage(const QString& text) override;

    ClickableLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9,
        *Label10, *Label11, *Label12, *Label13, *Label14, *Label15, *Label16, *Label17, *Label18,
        *Label19, *Label20, *Label21;
    PictureBox *Image1, *Image2, *Image3, *Image4, *Image5, *Image6, *Image7, *Image8;
    QListWidget* List1;
    QLineEdit* Text3;
    SkinCheckBox* Check1;
    QWidget* Line2;
    QTimer* Timer1;

  protected:
    // Any button: closes every other window; the left one also moves this one.
    void mousePressEvent(QMouseEvent* event) override;
    // The system closes the main window only to end the program: the others go first, so that
    // the launch options are saved.
    void closeEvent(QCloseEvent* event) override;

  private:
    QList<QWidget*> ListPanel() const;
    QList<QWidget*> AboutPanel() const;
    QList<QWidget*> FolderPanel() const;
    void BuildControls();
    void ConnectEvents();
    void AboutTab();
    void ModlistTab();
    void HighlightTab(ClickableLabel* pressed, ClickableLabel* other);
    void CreateModShortcutClicked();
    void DescriptionClicked();
    void ShowLaunchOptions();
    void ShowQuitConfirmation();
    void MoveSelection(int step);
    // Entries appended since the list was last read; sorted in with the others at the next read,
    // so that a scan of many folders sorts once.
    void FlushEntries() const;

    mutable QStringList pendingEntries_;
    // The arrows go with the list until a long list, which scrolls by itself, hides them.
    bool arrowsOffered_ = true;
};
