#include "ui/LaunchOptionsWindow.h"

#include "core/GameFolder.h"
#include "launch/Launcher.h"
#include "platform/Screen.h"
#include "ui/Captions.h"
#include "ui/ClickableLabel.h"
#include "ui/Controls.h"
#include "ui/MainWindow.h"
#include "ui/Outline.h"
#include "ui/PictureBox.h"
#include "ui/SkinCheckBox.h"
#include "ui/Twips.h"
#include "ui/Windows.h"

#include <QApplication>

namespace {

ListBox* AddList(QWidget* window, const char* name, QRect geometry) {
    auto* list = new ListBox(window);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(geometry);
    list->setFont(LabelFont());
    new Outline(list);
    return list;
}

SkinCheckBox* AddCheckBox(QWidget* window, const char* name, QRect geometry) {
    // The system's own window colours, as the check boxes of an options dialog have.
    const QPalette system = QApplication::palette();
    auto* box =
        new SkinCheckBox(system.color(QPalette::Base), system.color(QPalette::Text), window);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    return box;
}

} // namespace

LaunchOptionsWindow::LaunchOptionsWindow(Windows& windows)
    : SkinnedWindow(windows, {"Form3", "form3", 5265, 6030}, &windows.Main()) {
    titleCaption = AddLabel(this, "Label9", TwipsRect(1132, 120, 3000, 255), LabelFont(),
                            Colours::Orange, Qt::AlignHCenter);
    titleCaption->setText(QStringLiteral("Launch Options"));
    closeMark = AddLabel(this, "Label11", TwipsRect(4800, 0, 375, 375));
    resolutionCaption = AddLabel(this, "Label7", TwipsRect(360, 720, 1335, 255));
    // Wider than the design's, to its left, so that "3840 x 2160" fits beside the scroll bar.
    resolutionList = AddList(this, "List1", TwipsRect(360, 1080, 1575, 1470));
    rendererCaption = AddLabel(this, "Label8", TwipsRect(360, 2640, 1335, 255));
    rendererList = AddList(this, "List2", TwipsRect(600, 3000, 1335, 510));
    windowed = AddCheckBox(this, "Check9", TwipsRect(2520, 1200, 195, 195));
    windowedCaption = AddLabel(this, "Label1", TwipsRect(2880, 1200, 1215, 255));
    launchModsWithArguments = AddCheckBox(this, "Check10", TwipsRect(2520, 1905, 195, 195));
    launchModsWithArgumentsCaption = AddLabel(this, "Label2", TwipsRect(2880, 1905, 2055, 735));
    shortcutsWithArguments = AddCheckBox(this, "Check1", TwipsRect(2520, 2715, 195, 195));
    shortcutsWithArgumentsCaption = AddLabel(this, "Label3", TwipsRect(2880, 2715, 2055, 855));
    editorButton =
        AddImage(this, "Image1", TwipsRect(1080, 3936, 870, 600), QStringLiteral("logo-bright"));
    launchEditor = AddLabel(this, "Label6", TwipsRect(2040, 4112, 1935, 255));
    gameButton =
        AddImage(this, "Image3", TwipsRect(1080, 4656, 870, 600), QStringLiteral("logo-bright"));
    launchGame = AddLabel(this, "Label5", TwipsRect(2040, 4800, 1935, 255));
    closeCommand = AddLabel(this, "Label4", TwipsRect(3720, 5672, 975, 255), LabelFont(),
                            Colours::Orange, Qt::AlignHCenter);

    for (ClickableLabel* control : std::initializer_list<ClickableLabel*>{
             closeMark, closeCommand, launchGame, launchEditor, editorButton, gameButton})
        MarkClickable(control);
    // Each launch is one stop, on its caption; the options' captions tick their boxes.
    JoinPictureToCaption(editorButton, launchEditor);
    JoinPictureToCaption(gameButton, launchGame);
    for (const auto& [caption, box] :
         {std::pair{windowedCaption, windowed},
          std::pair{launchModsWithArgumentsCaption, launchModsWithArguments},
          std::pair{shortcutsWithArgumentsCaption, shortcutsWithArguments}})
        JoinCaptionToBox(caption, box);
    // Row by row: the close mark, the video lists, the three options, the two launches, "Close".
    SetReadingOrder({closeMark, resolutionList, rendererList, windowed, launchModsWithArguments,
                     shortcutsWithArguments, launchEditor, launchGame, closeCommand});
    resolutionList->setFocus(); // the options, not the close mark, take a first Enter or Space
    for (ClickableLabel* control : {closeMark, closeCommand})
        connect(control, &ClickableLabel::clicked, this, &LaunchOptionsWindow::Close);
    connect(launchGame, &ClickableLabel::clicked, this, [this] {
        MainWindow& main = windows_.Main();
        LaunchGame(main.logic, main);
    });
    connect(launchEditor, &ClickableLabel::clicked, this, [this] {
        MainWindow& main = windows_.Main();
        LaunchEditor(main.logic, main);
    });
    PlaceAt(3765, 7680);
}

LaunchOptionsWindow::~LaunchOptionsWindow() {
    // The main window, whose state the controls edit, may be gone before they are.
    for (QObject* control :
         std::initializer_list<QObject*>{resolutionList, rendererList, windowed,
                                         launchModsWithArguments, shortcutsWithArguments})
        control->disconnect(this);
}

void LaunchOptionsWindow::Load() {
    MainLogic& logic = windows_.Main().logic;
    ApplyCaptions(logic.state.GameLanguage, this);
    const bool nativeGame = IsNativeGame(logic.GameFolder());
    // Restored first: it stores the screen's size, which the resolution list may end with.
    const LaunchOptionValues options =
        RestoreLaunchOptions(logic.settings, nativeGame, platform::ScreenSize());
    resolutionList->addItems(ResolutionEntries(logic.settings));
    rendererList->addItems(RenderEntries());
    if (nativeGame) {
        // Shown, so the list keeps its look, but not to be chosen.
        QListWidgetItem* direct3D = rendererList->item(Direct3DRender);
        direct3D->setFlags(direct3D->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    logic.state.LaunchOptions = options;
    resolutionList->setCurrentRow(options.Resolution);
    rendererList->setCurrentRow(options.Render);
    windowed->SetValue(options.Windowed);
    launchModsWithArguments->SetValue(options.LaunchModWith);
    shortcutsWithArguments->SetValue(options.CreateShortcutWith);
    // From here on the controls edit the run's options.
    LaunchOptionValues& edited = *logic.state.LaunchOptions;
    connect(resolutionList, &QListWidget::currentRowChanged, this,
            [&edited](int row) { edited.Resolution = row; });
    connect(rendererList, &QListWidget::currentRowChanged, this,
            [&edited](int row) { edited.Render = row; });
    for (const auto& [box, value] :
         {std::pair{windowed, &LaunchOptionValues::Windowed},
          std::pair{launchModsWithArguments, &LaunchOptionValues::LaunchModWith},
          std::pair{shortcutsWithArguments, &LaunchOptionValues::CreateShortcutWith}})
        connect(box, &QCheckBox::stateChanged, this,
                [&edited, box = box, value = value] { edited.*value = box->Value(); });
}

bool LaunchOptionsWindow::QueryUnload(UnloadMode) {
    Save();
    return false;
}

void LaunchOptionsWindow::Save() {
    MainWindow& main = windows_.Main();
    const Result<> saved =
        SaveLaunchOptions(CurrentLaunchOptions(main.logic), main.logic.state, main.logic.settings,
                          main.logic.GameFolder(), main.logic.Mods().Selected().name);
    // Closing saves twice; the player hears of a refused write once.
    if (!saved.Succeeded() && saved.Why() != toldFailure_) {
        toldFailure_ = saved.Why();
        main.ShowMessage(FullScreenRefusalText(saved.Why(), main.logic.state.GameLanguage));
    }
}

void LaunchOptionsWindow::EscapePressed() {
    Close();
}

void LaunchOptionsWindow::Close() {
    Save();
    windows_.Unload(*this, UnloadMode::Code); // which saves once more
}
