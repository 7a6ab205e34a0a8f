#pragma once

#include "core/MainLogic.h"
#include "core/MainView.h"
#include "ui/ListBox.h"
#include "ui/ProgressWindow.h"
#include "ui/SkinnedWindow.h"

#include <QElapsedTimer>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

class ClickableLabel;
class MessageWindow;
class PictureBox;
class QLineEdit;
class QTimer;
class SkinCheckBox;

// The main window: the mod list, the about page and the folder prompt, with the tabs above them
// and the command labels below.
class MainWindow : public SkinnedWindow, public MainView {
    Q_OBJECT

  public:
    MainWindow(Windows& windows, const QString& settingsFile);

    static constexpr const char* Skin = "form1";

    // Asks the player for a folder with the system's folder chooser, titled title, opening at
    // start (the chooser's own choice when empty); empty when the player cancels. Tests put a
    // stand-in here.
    static std::function<QString(QWidget& parent, const QString& title, const QString& start)>
        ChooseFolder;
    // Asks the player for a mod's file with the system's file chooser, titled title, opening at
    // the folder start and showing the kinds filter names; empty when the player cancels. Tests
    // put a stand-in here.
    static std::function<QString(QWidget& parent, const QString& title, const QString& start,
                                 const QString& filter)>
        ChooseModFile;

    MainLogic logic;

    // Runs the start-up sequence.
    void Load() override;
    // Installs the mod in file after the player's yes to its preview: a file chosen with "Install
    // a mod…", dropped on the window, or named on the command line.
    void Install(const QString& file);
    // Asks, then removes the mod name, which Fragdeck installed: named on the command line.
    void Remove(const QString& name);
    // Shows the window above the others, restored if it was minimised: another start of Fragdeck
    // asked for it.
    void ComeForward();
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
    void ShowModList(const QStringList& names, int selected) override;
    void ShowFolderError() override;
    void ShowMessage(const QString& text) override;
    void AddToMessage(const QString& text) override;
    void ShowLastingMessage(const QString& text) override;
    bool ConfirmInstall(const QString& title, const QString& details,
                        const std::vector<Readme>& readmes, bool asksToReplace) override;
    bool ConfirmRemoval(const QString& title, const QString& details) override;
    bool ShowInstallProgress(qint64 done, qint64 total) override;
    void EndInstallProgress() override;

    ClickableLabel* launchMod;             // Label1: "Launch mod"
    ClickableLabel* quit;                  // Label2: "QUIT"
    ClickableLabel* seeWebsite;            // Label3: "See the Website"
    ClickableLabel* aboutTab;              // Label4: "About" tab
    ClickableLabel* excerpt;               // Label5: description excerpt
    ClickableLabel* bigTitle;              // Label6: big title
    ClickableLabel* aboutText;             // Label7: about text
    ClickableLabel* modlistTab;            // Label8: "Modlist" tab
    ClickableLabel* scanTab;               // Label9: "Scan" tab
    ClickableLabel* folderOk;              // Label10: "OK" of the folder prompt
    ClickableLabel* versionLine;           // Label11: version line
    ClickableLabel* closeMark;             // Label12: close target over the skin's close mark
    ClickableLabel* createModShortcut;     // Label13: "Create a Shortcut For This Mod"
    ClickableLabel* showAllCaption;        // Label14: caption of Check1
    ClickableLabel* contactMe;             // Label15: "Contact me"
    ClickableLabel* programTitle;          // Label16: program title
    ClickableLabel* launchOptions;         // Label17: "Launch options"
    ClickableLabel* descriptionBox;        // Label18: description box, opens the description popup
    ClickableLabel* createProgramShortcut; // Label19: "Create a shortcut of Fragdeck"
    ClickableLabel* folderPromptText;      // Label20: folder prompt text
    ClickableLabel* visitUs;               // Label21: "Visit us"
    ClickableLabel* browse;                // Label22: "Browse…" of the folder prompt
    ClickableLabel* installCommand;        // "Install a mod…", beside the tabs
    ClickableLabel* removeMod;             // "Remove this mod", for a mod Fragdeck installed
    ClickableLabel* addToSteam;            // "Add to Steam", when Steam is installed
    PictureBox* modShortcutButton;         // Image1: mod shortcut button
    PictureBox* pressedButton;             // Image2: pressed-button picture, a store only
    PictureBox* launchOptionsButton;       // Image3: launch options button
    PictureBox* arrowDown;                 // Image4: arrow: move the selection down
    PictureBox* arrowUp;                   // Image5: arrow: move the selection up
    PictureBox* programShortcutButton;     // Image6: program shortcut button
    PictureBox* contactButton;             // Image7: contact button
    PictureBox* websiteButton;             // Image8: website button
    ListBox* modListBox;                   // List1: mod list
    QLineEdit* folderBox;                  // Text3: game folder (GameFolder)
    SkinCheckBox* showAll;                 // Check1: show mods without a descriptor
    QWidget* leftEdge;                     // Line2: line down the left edge
    QTimer*
        buttonPressTimer; // Timer1: gives the mod shortcut button its picture back after a press

  protected:
    // The first paint also gives the program its icon, which only the taskbar shows: decoding its
    // pictures need not hold the window back.
    void paintEvent(QPaintEvent* event) override;
    // Any button on the background itself closes every other window; the left one, held, also
    // moves this one (as it does on a text that only shows text).
    void mousePressEvent(QMouseEvent* event) override;
    // The system closes the main window only to end the program: the others go first, so that
    // the launch options are saved.
    void closeEvent(QCloseEvent* event) override;
    // A mod's file dropped on the window is installed, as one chosen with "Install a mod…".
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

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
    void OpenAuthorAddress(const QString& address);
    void DescriptionClicked();
    // "Browse…": the folder chosen goes into the folder box and is confirmed as a typed one.
    void BrowseForFolder();
    void ShowLaunchOptions();
    void ShowQuitConfirmation();
    void MoveSelection(int step);
    // The captions of one of the install windows, in the game's language.
    void CaptionWindow(QWidget* window) const;
    void ChooseModToInstall();
    // With the list and a selected mod: "Remove this mod" shows for a mod that Fragdeck installed,
    // "Add to Steam" when Steam is installed.
    void UpdateModCommands();
    // After an install or a removal, which change the list under it: the description popup, when
    // loaded, shows the mod now selected, and goes when that one has no description.
    void UpdateDescription();
    void AddSelectedModToSteam();

    // The arrows go with the list until a long list, which scrolls by itself, hides them.
    bool arrowsOffered_ = true;
    std::unique_ptr<ProgressWindow> progress_; // while an install runs
    QElapsedTimer progressClock_;
    bool painted_ = false;
    bool promptFontSet_ = false; // the folder box is laid out in its own font once it shows
    // Looked up with each list, not with each selection: the mods Fragdeck installed (every
    // install's record is read for it), and whether Steam is there.
    QSet<QString> installedByFragdeck_;
    bool steamFound_ = false;
    // Where the last package installed in this run came from, where "Install a mod…" opens next.
    QString packageFolder_;
    MessageWindow* shownMessage_ = nullptr; // the latest message still open
};
