/*
 * Builds the main window's controls at fixed twip positions and wires their clicks to the
 * MainLogic held in logic and to the install, launch and shortcut functions. Three panels (about,
 * mod list and folder prompt) share one area: each tab shows one panel's controls and hides the
 * others', and several controls of different panels sit on the same spot. The logic calls back
 * into the window to show the mod list, messages, confirmations and install progress.
 * installedByFragdeck_ and steamFound_ are refreshed only by ShowModList, and arrowsOffered_ only
 * by HideArrows; UpdateModCommands and ShowListPanel read them. Messages may nest, and
 * shownMessage_ always points at the innermost one that is open.
 */
#include "ui/MainWindow.h"

#include "core/Addresses.h"
#include "install/InstallSequence.h"
#include "install/Installation.h"
#include "launch/LaunchOptions.h"
#include "launch/Launcher.h"
#include "launch/Shortcuts.h"
#include "launch/SteamShortcuts.h"
#include "mods/ModDetails.h"
#include "platform/Paths.h"
#include "platform/Terminal.h"
#include "platform/VisibleText.h"
#include "ui/Author.h"
#include "ui/Captions.h"
#include "ui/ClickableLabel.h"
#include "ui/ConfirmWindow.h"
#include "ui/Controls.h"
#include "ui/DescriptionWindow.h"
#include "ui/ErrorPopup.h"
#include "ui/LaunchOptionsWindow.h"
#include "ui/MessageWindow.h"
#include "ui/Outline.h"
#include "ui/PictureBox.h"
#include "ui/Pictures.h"
#include "ui/ProgressWindow.h"
#include "ui/QtTranslations.h"
#include "ui/QuitQuestion.h"
#include "ui/SkinCheckBox.h"
#include "ui/Tabs.h"
#include "ui/Twips.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTimer>
#include <utility>

namespace {

// How far below and right of an open message the next one opens, in pixels.
constexpr int MessageOffset = 24;

void SetVisible(const QList<QWidget*>& controls, bool visible) {
    for (QWidget* control : controls)
        control->setVisible(visible);
}

} // namespace

// logic is built from this window before the body runs, so the controls do not exist yet when its
// constructor runs.
MainWindow::MainWindow(Windows& windows, const QString& settingsFile)
    : SkinnedWindow(windows, {"Form1", Skin, 9600, 7200}, nullptr), logic(*this, settingsFile) {
    // Must come before ConnectEvents, which connects to the pointers that BuildControls sets.
    BuildControls();
    ConnectEvents();
    CentreOnScreen();
    // Without this, dragEnterEvent and dropEvent below are never called.
    setAcceptDrops(true);
}

void MainWindow::BuildControls() {
    const QFont label = LabelFont();
    const auto centred = Qt::AlignHCenter;
    using Colours::Orange;
    using Colours::Yellow;

    // The four tab labels take their object name and English text from the Tabs table; only the
    // first is left-aligned.
    aboutTab = AddLabel(this, Tabs[0].control, Tabs[0].english, label, Yellow);
    modlistTab = AddLabel(this, Tabs[1].control, Tabs[1].english, label, Yellow, centred);
    scanTab = AddLabel(this, Tabs[2].control, Tabs[2].english, label, Yellow, centred);
    installCommand = AddLabel(this, Tabs[3].control, Tabs[3].english, label, Yellow, centred);
    programTitle =
        AddLabel(this, "Label16", TwipsRect(3175, 75, 3250, 255), label, Yellow, centred);
    programTitle->setText(QStringLiteral("Fragdeck"));
    versionLine =
        AddLabel(this, "Label11", TwipsRect(8040, 420, 1335, 255), ControlFont("Arial", 9.75));
    closeMark = AddLabel(this, "Label12", TwipsRect(9000, 0, 495, 375));

    // A ListBox raises selected() for presses, arrow keys and program changes alike, and that
    // single signal drives SelectMod in ConnectEvents.
    modListBox = new ListBox(this);
    modListBox->setObjectName(QStringLiteral("List1"));
    modListBox->setGeometry(TwipsRect(840, 1680, 2535, 3150));
    modListBox->setFont(ControlFont("Arial", 9.75));
    new Outline(modListBox);

    arrowUp = AddImage(this, "Image5", TwipsRect(3480, 2040, 210, 210), QStringLiteral("arrow-up"));
    arrowDown =
        AddImage(this, "Image4", TwipsRect(3480, 4560, 210, 210), QStringLiteral("arrow-down"));

    // Its colours are given here rather than taken from the palette: light green on dark green.
    showAll = new SkinCheckBox(QColor(128, 255, 128), QColor(10, 60, 20), this);
    showAll->setObjectName(QStringLiteral("Check1"));
    showAll->setGeometry(TwipsRect(960, 5280, 195, 195));
    showAllCaption = AddLabel(this, "Label14", TwipsRect(1320, 5280, 2055, 500));

    bigTitle = AddLabel(this, "Label6", TwipsRect(4800, 1440, 3975, 495),
                        ControlFont("MS Sans Serif", 18), Orange, centred);
    excerpt = AddLabel(this, "Label5", TwipsRect(5000, 3240, 3700, 975),
                       ControlFont("Verdana", 9.75, false));
    // The box encloses the excerpt: it spans 4800 to 8865 twips across and 3120 to 4335 down, the
    // excerpt 5000 to 8700 and 3240 to 4215.
    descriptionBox = AddLabel(this, "Label18", TwipsRect(4800, 3120, 4065, 1215),
                              ControlFont("Verdana", 9.75, false));
    descriptionBox->setFrameShape(QFrame::Box);

    // The list panel's commands sit where the about panel's do: the shortcut pictures share the
    // rect at 4800, 5346, and Label17 shares 5760, 4720 with Label15. Only one panel is shown at a
    // time.
    launchOptionsButton =
        AddImage(this, "Image3", TwipsRect(4850, 4560, 870, 600), QStringLiteral("logo-bright"));
    launchOptions = AddLabel(this, "Label17", TwipsRect(5760, 4720, 3135, 495));
    modShortcutButton =
        AddImage(this, "Image1", TwipsRect(4800, 5346, 870, 600), QStringLiteral("logo"));
    createModShortcut = AddLabel(this, "Label13", TwipsRect(5760, 5400, 2775, 615));
    // Sized in pixels, not twips: the two commands share row 404, with addToSteam at 320 to 430
    // and removeMod, right-aligned, at 432 to 592.
    removeMod = AddLabel(this, "RemoveCommand", QRect(432, 404, 160, 17),
                         ControlFont("Arial", 9.75), Orange, Qt::AlignRight);
    addToSteam = AddLabel(this, "SteamCommand", QRect(320, 404, 110, 17),
                          ControlFont("Arial", 9.75), Orange);
    // No panel list contains it, so it is never shown; CreateModShortcutClicked only copies its
    // picture name onto modShortcutButton.
    pressedButton =
        AddImage(this, "Image2", TwipsRect(3720, 5280, 870, 600), QStringLiteral("logo-pressed"));

    aboutText = AddLabel(this, "Label7", TwipsRect(720, 1920, 2895, 4335));
    websiteButton =
        AddImage(this, "Image8", TwipsRect(4800, 3732, 870, 600), QStringLiteral("web"));
    visitUs = AddLabel(this, "Label21", TwipsRect(5760, 3900, 3135, 495));
    contactButton =
        AddImage(this, "Image7", TwipsRect(4800, 4552, 870, 600), QStringLiteral("mail"));
    contactMe = AddLabel(this, "Label15", TwipsRect(5760, 4720, 3135, 495));
    programShortcutButton =
        AddImage(this, "Image6", TwipsRect(4800, 5346, 870, 600), QStringLiteral("logo"));
    createProgramShortcut = AddLabel(this, "Label19", TwipsRect(5760, 5400, 3135, 495));

    folderPromptText =
        AddLabel(this, "Label20", TwipsRect(720, 2040, 2895, 2040), ControlFont("Arial", 11.25));
    folderBox = new QLineEdit(this);
    folderBox->setObjectName(QStringLiteral("Text3"));
    folderBox->setGeometry(TwipsRect(840, 4200, 2535, 375));
    folderBox->setFrame(false);
    UseFieldColours(folderBox, Colours::ControlBlue);
    new Outline(folderBox);
    browse = AddLabel(this, "Label22", TwipsRect(840, 4800, 1335, 255), label);
    folderOk = AddLabel(this, "Label10", TwipsRect(2880, 4800, 495, 495), label, Orange, centred);
    folderOk->setText(QStringLiteral("OK"));

    launchMod = AddLabel(this, "Label1", TwipsRect(4560, 6945, 1695, 255), label, Orange, centred);
    seeWebsite = AddLabel(this, "Label3", TwipsRect(6360, 6945, 1935, 255), label, Orange, centred);
    quit = AddLabel(this, "Label2", TwipsRect(8400, 6960, 1095, 255), label, Orange, centred);

    // A one-pixel line in the window text colour down the left edge, over the skin's frame.
    leftEdge = new QWidget(this);
    leftEdge->setObjectName(QStringLiteral("Line2"));
    // Filled because autoFillBackground paints the palette's Window role, which is set to black
    // next.
    leftEdge->setGeometry(0, 0, 1, Pixels(3840) + 1);
    leftEdge->setAutoFillBackground(true);
    QPalette line = leftEdge->palette();
    line.setColor(QPalette::Window, Qt::black);
    leftEdge->setPalette(line);

    // Not single-shot: once started, it fires every 1.5 seconds until stopped.
    buttonPressTimer = new QTimer(this);
    buttonPressTimer->setObjectName(QStringLiteral("Timer1"));
    buttonPressTimer->setInterval(1500);

    // Hidden at load: the other panels' twins and the picture store.
    for (QWidget* control :
         {static_cast<QWidget*>(pressedButton), static_cast<QWidget*>(launchOptionsButton),
          static_cast<QWidget*>(launchOptions), static_cast<QWidget*>(visitUs),
          static_cast<QWidget*>(contactMe), static_cast<QWidget*>(removeMod),
          static_cast<QWidget*>(addToSteam)})
        control->hide();

    for (ClickableLabel* control : std::initializer_list<ClickableLabel*>{launchMod,
                                                                          quit,
                                                                          seeWebsite,
                                                                          aboutTab,
                                                                          modlistTab,
                                                                          scanTab,
                                                                          installCommand,
                                                                          folderOk,
                                                                          closeMark,
                                                                          createModShortcut,
                                                                          addToSteam,
                                                                          removeMod,
                                                                          contactMe,
                                                                          launchOptions,
                                                                          descriptionBox,
                                                                          createProgramShortcut,
                                                                          visitUs,
                                                                          browse,
                                                                          modShortcutButton,
                                                                          launchOptionsButton,
                                                                          arrowDown,
                                                                          arrowUp,
                                                                          programShortcutButton,
                                                                          contactButton,
                                                                          websiteButton})
        MarkClickable(control);
    // Raising the box after the excerpt puts it on top in the area they share, so it takes the
    // clicks there.
    excerpt->raise();
    descriptionBox->raise(); // a click on the excerpt reaches the description box

    // A command drawn as a picture and a caption is one stop, on the caption; a check box's
    // caption ticks it.
    for (const auto& [picture, caption] :
         {std::pair{websiteButton, visitUs}, std::pair{launchOptionsButton, launchOptions},
          std::pair{contactButton, contactMe}, std::pair{modShortcutButton, createModShortcut},
          std::pair{programShortcutButton, createProgramShortcut}})
        JoinPictureToCaption(picture, caption);
    JoinCaptionToBox(showAllCaption, showAll);

    // Row by row: the close mark in the title bar, the tabs, then the left column (the list or
    // the folder prompt), the right column (one panel's commands), and the commands at the
    // bottom. Hidden controls are passed over.
    SetReadingOrder({closeMark,         aboutTab,   modlistTab,    scanTab,
                     installCommand,    modListBox, arrowUp,       arrowDown,
                     showAll,           folderBox,  browse,        folderOk,
                     descriptionBox,    visitUs,    launchOptions, contactMe,
                     createModShortcut, addToSteam, removeMod,     createProgramShortcut,
                     launchMod,         seeWebsite, quit});
}

void MainWindow::ConnectEvents() {
    // The press highlights the tab at once; the panel switches only on the click that follows.
    connect(aboutTab, &ClickableLabel::pressed, this,
            [this] { HighlightTab(aboutTab, modlistTab); });
    connect(aboutTab, &ClickableLabel::clicked, this, &MainWindow::AboutTab);
    connect(modlistTab, &ClickableLabel::pressed, this,
            [this] { HighlightTab(modlistTab, aboutTab); });
    connect(modlistTab, &ClickableLabel::clicked, this, &MainWindow::ModlistTab);
    // Once a folder is confirmed, this tab does nothing.
    connect(scanTab, &ClickableLabel::clicked, this, [this] {
        if (!logic.state.FolderConfirmed)
            logic.ShowFolderPrompt();
    });
    connect(installCommand, &ClickableLabel::clicked, this, &MainWindow::ChooseModToInstall);
    // Removal may change the selected mod, so the commands and any open description are refreshed
    // afterwards.
    connect(removeMod, &ClickableLabel::clicked, this, [this] {
        RemoveSelectedMod(logic, *this);
        UpdateModCommands();
        UpdateDescription();
    });
    connect(addToSteam, &ClickableLabel::clicked, this, &MainWindow::AddSelectedModToSteam);
    // OK and Enter in the folder box confirm the folder in the same way.
    connect(folderOk, &ClickableLabel::clicked, this, [this] { logic.ConfirmFolder(); });
    connect(browse, &ClickableLabel::clicked, this, &MainWindow::BrowseForFolder);
    connect(folderBox, &QLineEdit::returnPressed, this, [this] { logic.ConfirmFolder(); });
    // clicked fires only for the player's toggles, not for changes the program makes with
    // setChecked.
    connect(showAll, &QCheckBox::clicked, this, [this] { logic.ToggleShowAll(); });
    // Clicks (on the selected entry too), arrow keys and the arrows beside the list.
    connect(modListBox, &ListBox::selected, this, [this] {
        // Never -1 here: ListBox raises selected() only while an entry is current, and ShowModList
        // blocks its signals while it refills the list.
        logic.SelectMod(modListBox->currentRow());
        UpdateModCommands();
    });
    // MoveSelection only changes the current row; the ListBox's selected() signal then carries the
    // change to SelectMod.
    connect(arrowUp, &ClickableLabel::clicked, this, [this] { MoveSelection(-1); });
    connect(arrowDown, &ClickableLabel::clicked, this, [this] { MoveSelection(+1); });
    connect(descriptionBox, &ClickableLabel::clicked, this, &MainWindow::DescriptionClicked);
    // Their pictures click them too.
    connect(launchOptions, &ClickableLabel::clicked, this, &MainWindow::ShowLaunchOptions);
    connect(createModShortcut, &ClickableLabel::clicked, this,
            &MainWindow::CreateModShortcutClicked);
    connect(createProgramShortcut, &ClickableLabel::clicked, this,
            [this] { CreateProgramShortcut(*this, logic.state.GameLanguage); });
    connect(contactMe, &ClickableLabel::clicked, this,
            [this] { OpenAuthorAddress(QStringLiteral("mailto:") + Author::ContactAddress); });
    connect(visitUs, &ClickableLabel::clicked, this,
            [this] { OpenAuthorAddress(Author::Website); });
    connect(launchMod, &ClickableLabel::clicked, this,
            [this] { LaunchMod(logic, *this, logic.Mods().Selected()); });
    connect(seeWebsite, &ClickableLabel::clicked, this, [this] {
        OpenModWebsite(logic.Mods().Selected(), *this, logic.state.GameLanguage,
                       logic.StartedPrograms());
    });
    // Neither closes the window directly; both open the quit question.
    for (ClickableLabel* control : {quit, closeMark})
        connect(control, &ClickableLabel::clicked, this, &MainWindow::ShowQuitConfirmation);
    // Each timeout puts launchOptionsButton's picture onto modShortcutButton, ending the pressed
    // look set by CreateModShortcutClicked.
    connect(buttonPressTimer, &QTimer::timeout, this,
            [this] { modShortcutButton->SetPicture(launchOptionsButton->PictureName()); });
}

void MainWindow::Load() {
    // The logic is started before FinishInterruptedInstalls is handed it.
    logic.Start();
    FinishInterruptedInstalls(logic);
}

bool MainWindow::QueryUnload(UnloadMode mode) {
    // As LaunchOptionsWindow's Close relies on, false lets an unload go on; so an unload asked by
    // code is the only kind this window refuses.
    return mode == UnloadMode::Code;
}

void MainWindow::paintEvent(QPaintEvent* event) {
    SkinnedWindow::paintEvent(event);
    // painted_ limits this to the first paint, and the zero-delay timer sets the icon only after
    // that paint has returned.
    if (!painted_) {
        painted_ = true;
        QTimer::singleShot(0, this, [] { QApplication::setWindowIcon(ProgramIcon()); });
    }
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    SkinnedWindow::mousePressEvent(event);
    // A text that only shows text lets the press through to move the window, but it is still a
    // control of this window: only the background itself closes the others.
    if (!childAt(event->position().toPoint()))
        windows_.UnloadAllWindows();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // Every close of this window ends the program.
    windows_.EndProgram();
    event->accept();
}

void MainWindow::AboutTab() {
    // The title is set and the panels are switched before the captions are applied again.
    SetBigTitle(AboutTitle(logic.state.GameLanguage));
    ShowAboutPanel();
    HideListPanel();
    HideFolderPanel();
    ApplyCaptions(logic.state.GameLanguage);
}

void MainWindow::ModlistTab() {
    // The list panel is shown first; the logic then either fills it or asks for the folder.
    ShowListPanel();
    HideAboutPanel();
    HideFolderPanel();
    if (logic.state.FolderConfirmed)
        logic.LoadModList();
    else
        logic.ShowFolderPrompt();
}

void MainWindow::HighlightTab(ClickableLabel* pressed, ClickableLabel* other) {
    pressed->setAutoFillBackground(true);
    QPalette palette = pressed->palette();
    palette.setColor(QPalette::Window, Colours::ControlBlue);
    pressed->setPalette(palette);
    // Only the fill is switched off, so the other tab keeps its blue palette for its next press.
    other->setAutoFillBackground(false);
}

// With 5 entries and the last current (index 4), a step of +1 stops because count equals index +
// 1. An empty list has index -1 and count 0, so neither branch moves. A list with no current entry
// (index -1, count 3) moves to row 0 on +1.
void MainWindow::MoveSelection(int step) {
    const int index = modListBox->currentRow();
    if (step < 0 && index > 0) // an empty list has no entry above
        modListBox->setCurrentRow(index - 1);
    else if (step > 0 && modListBox->count() != index + 1)
        modListBox->setCurrentRow(index + 1);
}

void MainWindow::OpenAuthorAddress(const QString& address) {
    OpenAddressForPlayer(address, *this, logic.state.GameLanguage, logic.StartedPrograms());
}

void MainWindow::CreateModShortcutClicked() {
    // The pressed look comes first, whatever the file work then does.
    modShortcutButton->SetPicture(pressedButton->PictureName());
    // A click while the timer runs does not restart it, so repeated clicks do not extend the
    // pressed look.
    if (!buttonPressTimer->isActive())
        buttonPressTimer->start();
    CreateModShortcut(logic, *this, logic.Mods().Selected(),
                      CurrentLaunchOptions(logic).CreateShortcutWith);
}

void MainWindow::DescriptionClicked() {
    // The selected mod's descriptor read afresh, and a fresh window, so that its Load shows it.
    logic.SelectMod(logic.Mods().SelectedIndex());
    // Read before the window is replaced. Without a description the fresh window is loaded but
    // hidden, never shown.
    const bool described = logic.Mods().Selected().descriptor.description.has_value();
    windows_.Unload<DescriptionWindow>();
    DescriptionWindow& popup = windows_.Load<DescriptionWindow>();
    if (described)
        popup.ShowActive();
    else
        popup.hide();
}

// A static std::function, so it can be replaced; by default it opens Qt's folder dialog, which
// returns an empty string when cancelled.
std::function<QString(QWidget&, const QString&, const QString&)> MainWindow::ChooseFolder =
    [](QWidget& parent, const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(&parent, title, start);
    };

std::function<QString(QWidget&, const QString&, const QString&, const QString&)>
    MainWindow::ChooseModFile =
        [](QWidget& parent, const QString& title, const QString& start, const QString& filter) {
            return QFileDialog::getOpenFileName(&parent, title, start, filter);
        };

// The second pass overwrites the first wherever the game language has a caption, so the order
// matters.
void MainWindow::CaptionWindow(QWidget* window) const {
    ::ApplyCaptions(QStringLiteral("int"), window); // a language without captions reads English
    ::ApplyCaptions(logic.state.GameLanguage, window);
}

void MainWindow::ChooseModToInstall() {
    const QString language = logic.state.GameLanguage;
    // Packages are downloaded, and the next one often comes from where the last one did.
    const QString start = packageFolder_.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)
                              : packageFolder_;
    const QString chosen =
        ChooseModFile(*this, ModFileChooserTitle(language), start, ModFileChooserFilter());
    // An empty result means the chooser was cancelled.
    if (!chosen.isEmpty())
        Install(chosen);
}

void MainWindow::Install(const QString& file) {
    // Set for dropped files too, so the next chooser opens in the folder of the last file
    // installed by either route.
    packageFolder_ = QFileInfo(file).absolutePath();
    InstallModFile(logic, *this, file);
    UpdateModCommands();
    UpdateDescription();
}

void MainWindow::Remove(const QString& name) {
    RemoveMod(logic, *this, name);
    UpdateModCommands();
    UpdateDescription();
}

void MainWindow::ComeForward() {
    // Only the minimised flag is cleared; any other state, such as maximised, is kept.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    show();
    raise();
    activateWindow();
}

void MainWindow::UpdateModCommands() {
    // isVisibleTo checks whether the list panel is shown even while the window itself is hidden.
    // The index check comes first, so Selected() is read only when a mod is selected.
    const bool modShown = modListBox->isVisibleTo(this) && logic.Mods().SelectedIndex() >= 0;
    removeMod->setVisible(modShown && installedByFragdeck_.contains(logic.Mods().Selected().name));
    addToSteam->setVisible(modShown && steamFound_);
}

void MainWindow::UpdateDescription() {
    DescriptionWindow* popup = windows_.Loaded<DescriptionWindow>();
    // Nothing happens unless a description window is open.
    if (!popup)
        return;
    if (logic.Mods().Selected().descriptor.description)
        popup->ShowContent();
    else
        windows_.Unload<DescriptionWindow>();
}

void MainWindow::AddSelectedModToSteam() {
    const Mod& mod = logic.Mods().Selected();
    // The message reports whatever AddModToSteam returned for the selected mod.
    ShowMessage(SteamAdditionText(mod, AddModToSteam(logic, mod, ProgramPicture()),
                                  logic.state.GameLanguage));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
    // One file at a time, from this computer: an install previews one mod.
    const QList<QUrl> urls = event->mimeData()->urls();
    // Anything else, such as two files or a remote address, is refused, so it is never dropped.
    if (urls.size() == 1 && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Checked again, since dropEvent can be reached without the check that dragEnterEvent made.
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // The drop returns first: the source's drag must not wait for the preview to be answered.
    const QString file = urls.first().toLocalFile();
    QTimer::singleShot(0, this, [this, file] { Install(file); });
}

bool MainWindow::ConfirmInstall(const QString& title, const QString& details,
                                const std::vector<Readme>& readmes, bool asksToReplace) {
    // The title and all texts pass through VisibleLine or VisibleText before they are shown, and
    // so do the readme names and texts below.
    ConfirmWindow preview("InstallPreview", platform::VisibleLine(title),
                          platform::VisibleText(details), asksToReplace, this);
    std::vector<Readme> shown;
    for (const Readme& readme : readmes)
        shown.push_back({platform::VisibleText(readme.name), platform::VisibleText(readme.text)});
    preview.OfferReadmes(shown);
    CaptionWindow(&preview);
    // exec blocks until the preview closes; only an accepted dialog confirms the install.
    return preview.exec() == QDialog::Accepted;
}

bool MainWindow::ConfirmRemoval(const QString& title, const QString& details) {
    ConfirmWindow question("RemoveQuestion", platform::VisibleLine(title),
                           platform::VisibleText(details), false, this);
    CaptionWindow(&question);
    return question.exec() == QDialog::Accepted;
}

bool MainWindow::ShowInstallProgress(qint64 done, qint64 total) {
    // The window and its clock are created on the first call of each install, and
    // EndInstallProgress clears them again.
    if (!progress_) {
        progress_ = std::make_unique<ProgressWindow>(this);
        CaptionWindow(progress_.get());
        progress_->setWindowModality(Qt::ApplicationModal);
        progressClock_.start();
    }
    progress_->SetProgress(done, total);
    // Short installs end before the window would be seen: it only flickers.
    if (!progress_->isVisible() && progressClock_.elapsed() >= 500)
        progress_->show();
    if (progress_->isVisible())
        QCoreApplication::processEvents();
    // The install loop is told to stop as soon as the player cancels.
    return !progress_->Cancelled();
}

void MainWindow::EndInstallProgress() {
    // Resetting makes the next install create a new window and start a new clock.
    progress_.reset();
}

void MainWindow::BrowseForFolder() {
    const QString typed = folderBox->text().trimmed();
    const QString chosen = ChooseFolder(*this, FolderChooserTitle(logic.state.GameLanguage),
                                        typed.isEmpty() ? QString() : platform::ExpandHome(typed));
    if (chosen.isEmpty())
        return; // cancelled: the folder typed stays
    // As if typed, and confirmed the same way.
    folderBox->setText(QDir::toNativeSeparators(chosen));
    logic.ConfirmFolder();
}

void MainWindow::ShowLaunchOptions() {
    windows_.Load<LaunchOptionsWindow>().ShowActive();
}

void MainWindow::ShowQuitConfirmation() {
    windows_.Load<QuitQuestion>().ShowActive();
}

QString MainWindow::FolderText() const {
    return folderBox->text();
}

void MainWindow::SetFolderText(const QString& text) {
    folderBox->setText(text);
}

void MainWindow::SetBigTitle(const QString& text) {
    SetFittedText(bigTitle, platform::VisibleLine(text));
}

void MainWindow::SetExcerpt(const QString& text) {
    excerpt->setText(platform::VisibleText(text));
}

void MainWindow::SetVersionLine(const QString& text) {
    versionLine->setText(text);
}

void MainWindow::SetFolderPromptText(const QString& text) {
    folderPromptText->setText(text);
}

void MainWindow::DisableScanTab() {
    scanTab->setEnabled(false);
}

void MainWindow::HideArrows() {
    // Nothing in this window sets it back, so every later ShowListPanel keeps the arrows hidden.
    arrowsOffered_ = false;
    arrowDown->hide();
    arrowUp->hide();
}

void MainWindow::ApplyCaptions(const QString& language) {
    ::ApplyCaptions(language, this);
    // Qt's own texts are translated too, not only this window's captions.
    TranslateQtTexts(language);
}

// Each panel's controls, named once for its show and hide procedures.
QList<QWidget*> MainWindow::ListPanel() const {
    return {modListBox,    showAll,        excerpt,           createModShortcut,  showAllCaption,
            launchOptions, descriptionBox, modShortcutButton, launchOptionsButton};
}

QList<QWidget*> MainWindow::AboutPanel() const {
    return {programShortcutButton, contactButton, websiteButton, aboutText, contactMe,
            createProgramShortcut, visitUs};
}

QList<QWidget*> MainWindow::FolderPanel() const {
    return {folderPromptText, folderBox, browse, folderOk};
}

void MainWindow::ShowListPanel() {
    SetVisible(ListPanel(), true);
    // The arrows follow arrowsOffered_ rather than simply being shown with the panel.
    SetVisible({arrowDown, arrowUp}, arrowsOffered_);
    aboutTab->show();
    // Must come after the panel is shown, since UpdateModCommands tests whether the list is
    // visible.
    UpdateModCommands();
    if (!focusWidget())
        modListBox->setFocus(); // the window opens on the list
}

void MainWindow::HideListPanel() {
    SetVisible(ListPanel(), false);
    // removeMod and addToSteam are not in ListPanel, so they are hidden here explicitly.
    SetVisible({arrowDown, arrowUp, removeMod, addToSteam}, false);
}

void MainWindow::ShowAboutPanel() {
    SetVisible(AboutPanel(), true);
}

void MainWindow::HideAboutPanel() {
    SetVisible(AboutPanel(), false);
}

void MainWindow::ShowFolderPanel() {
    // The folder box's font is set only the first time the panel is shown.
    if (!promptFontSet_) {
        promptFontSet_ = true;
        folderBox->setFont(ControlFont("MS Sans Serif", 12));
    }
    SetVisible(FolderPanel(), true);
    // The prompt asks for the folder: typing goes there at once, and Enter confirms it.
    folderBox->setFocus();
}

void MainWindow::HideFolderPanel() {
    // Read before hiding, because hiding the focused control moves the focus elsewhere.
    const bool typing = FolderPanel().contains(focusWidget());
    SetVisible(FolderPanel(), false);
    // A confirmed folder goes on to its mods: so does the focus.
    if (typing && modListBox->isVisibleTo(this))
        modListBox->setFocus();
}

void MainWindow::ShowModList(const QStringList& names, int selected) {
    {
        const QSignalBlocker blocker(
            modListBox); // what the logic shows is no press of the player's
        modListBox->clear();
        for (const QString& name : names)
            modListBox->addItem(platform::VisibleLine(name));
        modListBox->setCurrentRow(selected);
    }
    // The installed set and Steam's presence are worked out again each time the list is shown, and
    // only then.
    installedByFragdeck_.clear();
    for (const InstalledMod& mod : InstalledMods(logic.GameFolder()))
        installedByFragdeck_.insert(mod.name);
    steamFound_ = SteamInstalled();
    // Called only after both have been refreshed, since the commands depend on them.
    UpdateModCommands();
}

void MainWindow::ShowFolderError() {
    // A second failure while the popup is up only brings it forward; its timer runs on.
    windows_.Load<ErrorPopup>().ShowActive();
}

void MainWindow::ShowMessage(const QString& text) {
    MessageWindow message(platform::VisibleText(text), this);
    // A message that comes while another is open is set below and right of it, not over it.
    if (shownMessage_)
        message.move(shownMessage_->pos() + QPoint(MessageOffset, MessageOffset));
    // The outer message is kept and put back after exec returns, so shownMessage_ always points at
    // the innermost open message.
    MessageWindow* const under = std::exchange(shownMessage_, &message);
    message.exec();
    shownMessage_ = under;
}

void MainWindow::AddToMessage(const QString& text) {
    // Text is added to the innermost open message; when no message is open, a new one is shown.
    if (shownMessage_)
        shownMessage_->Add(platform::VisibleText(text));
    else
        ShowMessage(text);
}

void MainWindow::ShowLastingMessage(const QString& text) {
    // The text also goes to platform::WriteError with a newline, so it remains after the message
    // is closed.
    platform::WriteError(platform::VisibleText(text) + u'\n');
    ShowMessage(text);
}
