/*
 * Builds and drives the main skinned window. It holds three panels that share the same area (the
 * mod list, the about panel and the folder prompt), plus the tabs, the title bar and the bottom
 * commands, almost all made of clickable labels and pictures. BuildControls creates every control,
 * its place and the Tab order. ConnectEvents routes clicks either to module or to this window's
 * handlers, which load other windows through windows_. The Show and Hide panel methods switch the
 * groups named by ListPanel, AboutPanel and FolderPanel, and the setters further down only change
 * what is shown.
 */
#include "ui/Form1.h"

#include "core/Addresses.h"
#include "launch/LaunchOptions.h"
#include "launch/Launcher.h"
#include "launch/Shortcuts.h"
#include "mods/ModDetails.h"
#include "platform/Paths.h"
#include "platform/VisibleText.h"
#include "ui/Author.h"
#include "ui/Captions.h"
#include "ui/ClickableLabel.h"
#include "ui/Controls.h"
#include "ui/Form2.h"
#include "ui/Form3.h"
#include "ui/Form4.h"
#include "ui/Form5.h"
#include "ui/MessageWindow.h"
#include "ui/Outline.h"
#include "ui/PictureBox.h"
#include "ui/Pictures.h"
#include "ui/SkinCheckBox.h"
#include "ui/Tabs.h"
#include "ui/Twips.h"
#include "ui/Windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>
#include <utility>

namespace {

void SetVisible(const QList<QWidget*>& controls, bool visible) {
    for (QWidget* control : controls)
        control->setVisible(visible);
}

} // namespace

// BuildControls must run before ConnectEvents, which connects to the controls it creates.
Form1::Form1(Windows& windows, const QString& settingsFile)
    : SkinnedWindow(windows, {"Form1", Skin, 9600, 7200}, nullptr), module(*this, settingsFile) {
    BuildControls();
    ConnectEvents();
    CentreOnScreen();
}

void Form1::BuildControls() {
    const QFont label = LabelFont();
    const auto centred = Qt::AlignHCenter;
    using Colours::Orange;
    using Colours::Yellow;

    // The first three tabs take their object names and places from the Tabs table.
    Label4 = AddLabel(this, Tabs[0].control, Tabs[0].english, label, Yellow);
    Label8 = AddLabel(this, Tabs[1].control, Tabs[1].english, label, Yellow, centred);
    Label9 = AddLabel(this, Tabs[2].control, Tabs[2].english, label, Yellow, centred);
    Label16 = AddLabel(this, "Label16", TwipsRect(3175, 75, 3250, 255), label, Yellow, centred);
    Label16->setText(QStringLiteral("Fragdeck"));
    Label11 =
        AddLabel(this, "Label11", TwipsRect(8040, 420, 1335, 255), ControlFont("Arial", 9.75));
    // Label12 shows no text of its own; it lies over the title bar and, like Label2, asks to quit.
    Label12 = AddLabel(this, "Label12", TwipsRect(9000, 0, 495, 375));

    List1 = new ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(TwipsRect(840, 1680, 2535, 3150));
    List1->setFont(ControlFont("Arial", 9.75));
    new Outline(List1);

    Image5 = AddImage(this, "Image5", TwipsRect(3480, 2040, 210, 210), QStringLiteral("arrow-up"));
    Image4 =
        AddImage(this, "Image4", TwipsRect(3480, 4560, 210, 210), QStringLiteral("arrow-down"));

    Check1 = new SkinCheckBox(QColor(128, 255, 128), QColor(10, 60, 20), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(TwipsRect(960, 5280, 195, 195));
    Label14 = AddLabel(this, "Label14", TwipsRect(1320, 5280, 2055, 500));

    Label6 = AddLabel(this, "Label6", TwipsRect(4800, 1440, 3975, 495),
                      ControlFont("MS Sans Serif", 18), Orange, centred);
    Label5 = AddLabel(this, "Label5", TwipsRect(5000, 3240, 3700, 975),
                      ControlFont("Verdana", 9.75, false));
    Label18 = AddLabel(this, "Label18", TwipsRect(4800, 3120, 4065, 1215),
                       ControlFont("Verdana", 9.75, false));
    // Label18 is a framed box around Label5's area; raised above it, the box takes the clicks
    // meant for the description.
    Label18->setFrameShape(QFrame::Box);

    Image3 =
        AddImage(this, "Image3", TwipsRect(4850, 4560, 870, 600), QStringLiteral("logo-bright"));
    Label17 = AddLabel(this, "Label17", TwipsRect(5760, 4720, 3135, 495));
    // Image1 and Image6, and Label17 and Label15, share places; Image3 and Image7 lie nearly
    // together. Each pair belongs to the list and about panels, which are never shown at once.
    Image1 = AddImage(this, "Image1", TwipsRect(4800, 5346, 870, 600), QStringLiteral("logo"));
    Label13 = AddLabel(this, "Label13", TwipsRect(5760, 5400, 2775, 615));
    // Image2 stays hidden. It only holds the pressed picture that CreateModShortcutClicked copies
    // onto Image1.
    Image2 =
        AddImage(this, "Image2", TwipsRect(3720, 5280, 870, 600), QStringLiteral("logo-pressed"));

    Label7 = AddLabel(this, "Label7", TwipsRect(720, 1920, 2895, 4335));
    Image8 = AddImage(this, "Image8", TwipsRect(4800, 3732, 870, 600), QStringLiteral("web"));
    Label21 = AddLabel(this, "Label21", TwipsRect(5760, 3900, 3135, 495));
    Image7 = AddImage(this, "Image7", TwipsRect(4800, 4552, 870, 600), QStringLiteral("mail"));
    Label15 = AddLabel(this, "Label15", TwipsRect(5760, 4720, 3135, 495));
    Image6 = AddImage(this, "Image6", TwipsRect(4800, 5346, 870, 600), QStringLiteral("logo"));
    Label19 = AddLabel(this, "Label19", TwipsRect(5760, 5400, 3135, 495));

    Label20 =
        AddLabel(this, "Label20", TwipsRect(720, 2040, 2895, 2040), ControlFont("Arial", 11.25));
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setGeometry(TwipsRect(840, 4200, 2535, 375));
    Text3->setFrame(false);
    UseFieldColours(Text3, Colours::ControlBlue);
    new Outline(Text3);
    Label22 = AddLabel(this, "Label22", TwipsRect(840, 4800, 1335, 255), label);
    Label10 = AddLabel(this, "Label10", TwipsRect(2880, 4800, 495, 495), label, Orange, centred);
    Label10->setText(QStringLiteral("OK"));

    Label1 = AddLabel(this, "Label1", TwipsRect(4560, 6945, 1695, 255), label, Orange, centred);
    Label3 = AddLabel(this, "Label3", TwipsRect(6360, 6945, 1935, 255), label, Orange, centred);
    Label2 = AddLabel(this, "Label2", TwipsRect(8400, 6960, 1095, 255), label, Orange, centred);

    // A one-pixel line in the window text colour down the left edge, over the skin's frame.
    Line2 = new QWidget(this);
    Line2->setObjectName(QStringLiteral("Line2"));
    // The height is one pixel more than 3840 twips' worth, so the line reaches the last row of the
    // frame.
    Line2->setGeometry(0, 0, 1, Pixels(3840) + 1);
    Line2->setAutoFillBackground(true);
    QPalette line = Line2->palette();
    line.setColor(QPalette::Window, Qt::black);
    Line2->setPalette(line);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Once started, the timer repeats every 1.5 s. Each timeout gives Image1 the picture Image3
    // holds.
    Timer1->setInterval(1500);

    // Hidden at load: the other panels' twins and the picture store.
    for (QWidget* control : {static_cast<QWidget*>(Image2), static_cast<QWidget*>(Image3),
                             static_cast<QWidget*>(Label17), static_cast<QWidget*>(Label21),
                             static_cast<QWidget*>(Label15)})
        control->hide();

    // Labels missing from this list (the title, the excerpt, the version line, the prompt text)
    // only show text, so presses on them pass through and drag the window. Label14 becomes
    // clickable through JoinCaptionToBox.
    for (ClickableLabel* control : std::initializer_list<ClickableLabel*>{
             Label1,  Label2,  Label3,  Label4,  Label8,  Label9,  Label10, Label12,
             Label13, Label15, Label17, Label18, Label19, Label21, Label22, Image1,
             Image3,  Image4,  Image5,  Image6,  Image7,  Image8})
        MarkClickable(control);
    Label5->raise();
    Label18->raise(); // a click on the excerpt reaches the description box

    // A command drawn as a picture and a caption is one stop, on the caption; a check box's
    // caption ticks it.
    for (const auto& [picture, caption] :
         {std::pair{Image8, Label21}, std::pair{Image3, Label17}, std::pair{Image7, Label15},
          std::pair{Image1, Label13}, std::pair{Image6, Label19}})
        JoinPictureToCaption(picture, caption);
    // A click on Label14 goes through Check1's click(), so Check1 emits clicked and ToggleShowAll
    // runs, just as for a direct click on the box.
    JoinCaptionToBox(Label14, Check1);

    // Row by row: the close mark in the title bar, the tabs, then the left column (the list or
    // the folder prompt), the right column (one panel's commands), and the commands at the
    // bottom. Hidden controls are passed over.
    SetReadingOrder({Label12, Label4,  Label8,  Label9,  List1,   Image5,  Image4,
                     Check1,  Text3,   Label22, Label10, Label18, Label21, Label17,
                     Label15, Label13, Label19, Label1,  Label3,  Label2});
}

void Form1::ConnectEvents() {
    // The highlight comes on the press, and the panel switches on the click. Only Label4 and
    // Label8 highlight each other; Label9 never does.
    connect(Label4, &ClickableLabel::pressed, this, [this] { HighlightTab(Label4, Label8); });
    connect(Label4, &ClickableLabel::clicked, this, &Form1::AboutTab);
    connect(Label8, &ClickableLabel::pressed, this, [this] { HighlightTab(Label8, Label4); });
    connect(Label8, &ClickableLabel::clicked, this, &Form1::ModlistTab);
    // Once the folder is confirmed, this tab does nothing.
    connect(Label9, &ClickableLabel::clicked, this, [this] {
        if (!module.state.FolderConfirmed)
            module.ShowFolderPrompt();
    });
    connect(Label10, &ClickableLabel::clicked, this, [this] { module.ConfirmFolder(); });
    connect(Label22, &ClickableLabel::clicked, this, &Form1::BrowseForFolder);
    connect(Text3, &QLineEdit::returnPressed, this, [this] { module.ConfirmFolder(); });
    // QCheckBox::clicked is emitted for the player's clicks and click(), not for setChecked, so
    // setting the box from code does not toggle the logic.
    connect(Check1, &QCheckBox::clicked, this, [this] { module.ToggleShowAll(); });
    // Clicks (on the selected entry too), arrow keys and the arrows beside the list.
    connect(List1, &ListBox::selected, this, [this] { module.SelectMod(List1->currentRow()); });
    connect(Image5, &ClickableLabel::clicked, this, [this] { MoveSelection(-1); });
    connect(Image4, &ClickableLabel::clicked, this, [this] { MoveSelection(+1); });
    connect(Label18, &ClickableLabel::clicked, this, &Form1::DescriptionClicked);
    // Their pictures click them too.
    connect(Label17, &ClickableLabel::clicked, this, &Form1::ShowLaunchOptions);
    connect(Label13, &ClickableLabel::clicked, this, &Form1::CreateModShortcutClicked);
    connect(Label19, &ClickableLabel::clicked, this,
            [this] { CreateProgramShortcut(*this, module.state.GameLanguage); });
    connect(Label15, &ClickableLabel::clicked, this,
            [this] { OpenAuthorAddress(QStringLiteral("mailto:") + Author::ContactAddress); });
    connect(Label21, &ClickableLabel::clicked, this,
            [this] { OpenAuthorAddress(Author::Website); });
    connect(Label1, &ClickableLabel::clicked, this,
            [this] { LaunchMod(module, *this, module.Mods().Selected()); });
    connect(Label3, &ClickableLabel::clicked, this,
            [this] { OpenModWebsite(module.Mods().Selected(), *this, module.state.GameLanguage); });
    // The bottom command and the title bar's mark both open the same quit confirmation.
    for (ClickableLabel* control : {Label2, Label12})
        connect(control, &ClickableLabel::clicked, this, &Form1::ShowQuitConfirmation);
    connect(Timer1, &QTimer::timeout, this, [this] { Image1->SetPicture(Image3->PictureName()); });
}

void Form1::Load() {
    module.Start();
}

// Only an unload requested with UnloadMode::Code goes ahead; every other mode is refused, so the
// main window stays.
bool Form1::QueryUnload(UnloadMode mode) {
    return mode == UnloadMode::Code;
}

// On the first paint only, the program icon is set through a zero-delay timer, so it runs after
// this paint has returned.
void Form1::paintEvent(QPaintEvent* event) {
    SkinnedWindow::paintEvent(event);
    if (!painted_) {
        painted_ = true;
        QTimer::singleShot(0, this, [] { QApplication::setWindowIcon(ProgramIcon()); });
    }
}

// childAt is null only on the background. A press on the title text drags the window, but it
// returns that label, so the other windows stay open.
void Form1::mousePressEvent(QMouseEvent* event) {
    SkinnedWindow::mousePressEvent(event);
    // A text that only shows text lets the press through to move the window, but it is still a
    // control of this window: only the background itself closes the others.
    if (!childAt(event->position().toPoint()))
        windows_.UnloadAllWindows();
}

// Closing the main window ends the whole program through windows_ before the close is accepted.
void Form1::closeEvent(QCloseEvent* event) {
    windows_.EndProgram();
    event->accept();
}

// The captions are applied again after the panels switch, in the game's language.
void Form1::AboutTab() {
    SetBigTitle(QStringLiteral("Informations"));
    ShowAboutPanel();
    HideListPanel();
    HideFolderPanel();
    ApplyCaptions(module.state.GameLanguage);
}

// Without a confirmed folder, the list panel is shown, but the folder prompt is asked for instead
// of loading mods.
void Form1::ModlistTab() {
    ShowListPanel();
    HideAboutPanel();
    HideFolderPanel();
    if (module.state.FolderConfirmed)
        module.LoadModList();
    else
        module.ShowFolderPrompt();
}

// The pressed tab fills with ControlBlue. The other one only stops filling; its palette keeps the
// blue, ready for its own turn.
void Form1::HighlightTab(ClickableLabel* pressed, ClickableLabel* other) {
    pressed->setAutoFillBackground(true);
    QPalette palette = pressed->palette();
    palette.setColor(QPalette::Window, Colours::ControlBlue);
    pressed->setPalette(palette);
    other->setAutoFillBackground(false);
}

// Example: with 3 entries and none selected (row -1), a step of +1 selects row 0. At row 2, count
// 3 equals 2+1, so nothing moves. An empty list has count 0 and row -1, so neither branch moves
// it.
void Form1::MoveSelection(int step) {
    const int index = List1->currentRow();
    if (step < 0 && index > 0) // an empty list has no entry above
        List1->setCurrentRow(index - 1);
    else if (step > 0 && List1->count() != index + 1)
        List1->setCurrentRow(index + 1);
}

void Form1::OpenAuthorAddress(const QString& address) {
    OpenAddressForPlayer(address, *this, module.state.GameLanguage);
}

// The pressed picture goes up at once. The timer is started only if idle, so repeated clicks do
// not delay the restore.
void Form1::CreateModShortcutClicked() {
    // The pressed look comes first, whatever the file work then does.
    Image1->SetPicture(Image2->PictureName());
    if (!Timer1->isActive())
        Timer1->start();
    CreateModShortcut(module, *this, module.Mods().Selected(),
                      CurrentLaunchOptions(module).CreateShortcutWith);
}

// The popup is unloaded and loaded again, so its Load reads the freshly selected mod. Without a
// description it stays loaded but hidden.
void Form1::DescriptionClicked() {
    // The selected mod's descriptor read afresh, and a fresh window, so that its Load shows it.
    module.SelectMod(module.Mods().SelectedIndex());
    const bool described = module.Mods().Selected().descriptor.description.has_value();
    windows_.Unload<Form2>();
    Form2& popup = windows_.Load<Form2>();
    if (described)
        popup.ShowActive();
    else
        popup.hide();
}

// The chooser is an assignable static, so another function can take its place; by default it is
// QFileDialog's folder dialog with this window as parent.
std::function<QString(QWidget&, const QString&, const QString&)> Form1::ChooseFolder =
    [](QWidget& parent, const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(&parent, title, start);
    };

void Form1::BrowseForFolder() {
    // An empty field opens the dialog at its own default place; otherwise the typed path starts
    // it, with the home folder expanded.
    const QString typed = Text3->text().trimmed();
    const QString chosen = ChooseFolder(*this, FolderChooserTitle(module.state.GameLanguage),
                                        typed.isEmpty() ? QString() : platform::ExpandHome(typed));
    if (chosen.isEmpty())
        return; // cancelled: the folder typed stays
    // As if typed, and confirmed the same way.
    Text3->setText(QDir::toNativeSeparators(chosen));
    module.ConfirmFolder();
}

void Form1::ShowLaunchOptions() {
    windows_.Load<Form3>().ShowActive();
}

void Form1::ShowQuitConfirmation() {
    windows_.Load<Form5>().ShowActive();
}

QString Form1::FolderText() const {
    return Text3->text();
}

void Form1::SetFolderText(const QString& text) {
    Text3->setText(text);
}

void Form1::SetBigTitle(const QString& text) {
    // The title is made visible text first, then cut to one line, with the full title in the tool
    // tip.
    SetFittedText(Label6, platform::VisibleText(text));
}

void Form1::SetExcerpt(const QString& text) {
    // Unlike the title, the excerpt wraps inside its label instead of being cut.
    Label5->setText(platform::VisibleText(text));
}

void Form1::SetVersionLine(const QString& text) {
    Label11->setText(text);
}

void Form1::SetFolderPromptText(const QString& text) {
    Label20->setText(text);
}

void Form1::DisableScanTab() {
    // Only the folder tab is disabled; its dimmed colour comes from AddLabel's disabled palette.
    Label9->setEnabled(false);
}

void Form1::HideArrows() {
    // The flag remembers the choice, so later calls to ShowListPanel keep the arrows hidden.
    arrowsOffered_ = false;
    Image4->hide();
    Image5->hide();
}

void Form1::ApplyCaptions(const QString& language) {
    ::ApplyCaptions(language, this);
}

// Each panel's controls, named once for its show and hide procedures.
QList<QWidget*> Form1::ListPanel() const {
    // The arrows are left out of this list because ShowListPanel shows them only while
    // arrowsOffered_ is set.
    return {List1, Check1, Label5, Label13, Label14, Label17, Label18, Image1, Image3};
}

QList<QWidget*> Form1::AboutPanel() const {
    return {Image6, Image7, Image8, Label7, Label15, Label19, Label21};
}

QList<QWidget*> Form1::FolderPanel() const {
    return {Label20, Text3, Label22, Label10};
}

void Form1::ShowListPanel() {
    SetVisible(ListPanel(), true);
    SetVisible({Image4, Image5}, arrowsOffered_);
    Label4->show();
    // The list takes the focus only when nothing else in the window has it, so showing the panel
    // again does not steal the focus from a tab.
    if (!focusWidget())
        List1->setFocus(); // the window opens on the list
}

void Form1::HideListPanel() {
    SetVisible(ListPanel(), false);
    SetVisible({Image4, Image5}, false);
}

void Form1::ShowAboutPanel() {
    SetVisible(AboutPanel(), true);
}

void Form1::HideAboutPanel() {
    SetVisible(AboutPanel(), false);
}

void Form1::ShowFolderPanel() {
    // The prompt's larger font is set once, on the first show.
    if (!promptFontSet_) {
        promptFontSet_ = true;
        Text3->setFont(ControlFont("MS Sans Serif", 12));
    }
    SetVisible(FolderPanel(), true);
    // The prompt asks for the folder: typing goes there at once, and Enter confirms it.
    Text3->setFocus();
}

void Form1::HideFolderPanel() {
    // Whether the prompt held the focus is read before hiding it, because hiding moves the focus
    // away.
    const bool typing = FolderPanel().contains(focusWidget());
    SetVisible(FolderPanel(), false);
    // A confirmed folder goes on to its mods: so does the focus.
    if (typing && List1->isVisibleTo(this))
        List1->setFocus();
}

void Form1::ShowModList(const QStringList& names, int selected) {
    // Clearing and refilling the list would otherwise emit its signals as if the player had
    // selected an entry.
    const QSignalBlocker blocker(List1); // what the logic shows is no press of the player's
    List1->clear();
    List1->addItems(names);
    List1->setCurrentRow(selected);
}

void Form1::ShowFolderError() {
    // A second failure while the popup is up only brings it forward; its timer runs on.
    windows_.Load<Form4>().ShowActive();
}

void Form1::ShowMessage(const QString& text) {
    // The message is modal; exec returns only when it is closed, and the window is destroyed when
    // this function returns.
    MessageWindow message(platform::VisibleText(text), this);
    message.exec();
}
