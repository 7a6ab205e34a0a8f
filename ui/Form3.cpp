/*
 * Builds the launch options window and ties its controls to the run's launch options. Load applies
 * the captions, fills both lists, restores the stored options into module.state.LaunchOptions and
 * only then connects the lists and boxes, so each later change writes straight into that value.
 * Save runs from Close and again from QueryUnload during the unload that Close starts, and
 * toldFailure_ keeps one refused write from being reported twice. The two launch captions start
 * the game or the editor with the main window's module.
 */
#include "ui/Form3.h"

#include "core/GameFolder.h"
#include "launch/Launcher.h"
#include "ui/Captions.h"
#include "ui/ClickableLabel.h"
#include "ui/Controls.h"
#include "ui/Form1.h"
#include "ui/Outline.h"
#include "ui/PictureBox.h"
#include "ui/SkinCheckBox.h"
#include "ui/Twips.h"
#include "ui/Windows.h"

#include <QApplication>

namespace {

// Each list gets the label font and an Outline created as its child, so Qt deletes the outline
// along with the list.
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

Form3::Form3(Windows& windows)
    : SkinnedWindow(windows, {"Form3", "form3", 5265, 6030}, &windows.Main()) {
    Label9 = AddLabel(this, "Label9", TwipsRect(1132, 120, 3000, 255), LabelFont(), Colours::Orange,
                      Qt::AlignHCenter);
    Label9->setText(QStringLiteral("Launch Options"));
    Label11 = AddLabel(this, "Label11", TwipsRect(4800, 0, 375, 375));
    Label7 = AddLabel(this, "Label7", TwipsRect(360, 720, 1335, 255));
    List1 = AddList(this, "List1", TwipsRect(600, 1080, 1335, 1470));
    Label8 = AddLabel(this, "Label8", TwipsRect(360, 2640, 1335, 255));
    List2 = AddList(this, "List2", TwipsRect(600, 3000, 1335, 510));
    Check9 = AddCheckBox(this, "Check9", TwipsRect(2520, 1200, 195, 195));
    Label1 = AddLabel(this, "Label1", TwipsRect(2880, 1200, 1215, 255));
    Check10 = AddCheckBox(this, "Check10", TwipsRect(2520, 1905, 195, 195));
    Label2 = AddLabel(this, "Label2", TwipsRect(2880, 1905, 2055, 735));
    Check1 = AddCheckBox(this, "Check1", TwipsRect(2520, 2715, 195, 195));
    Label3 = AddLabel(this, "Label3", TwipsRect(2880, 2715, 2055, 855));
    Image1 =
        AddImage(this, "Image1", TwipsRect(1080, 3936, 870, 600), QStringLiteral("logo-bright"));
    Label6 = AddLabel(this, "Label6", TwipsRect(2040, 4112, 1935, 255));
    Image3 =
        AddImage(this, "Image3", TwipsRect(1080, 4656, 870, 600), QStringLiteral("logo-bright"));
    Label5 = AddLabel(this, "Label5", TwipsRect(2040, 4800, 1935, 255));
    Label4 = AddLabel(this, "Label4", TwipsRect(3720, 5672, 975, 255), LabelFont(), Colours::Orange,
                      Qt::AlignHCenter);

    for (ClickableLabel* control :
         std::initializer_list<ClickableLabel*>{Label11, Label4, Label5, Label6, Image1, Image3})
        MarkClickable(control);
    // Each launch is one stop, on its caption; the options' captions tick their boxes.
    JoinPictureToCaption(Image1, Label6);
    JoinPictureToCaption(Image3, Label5);
    for (const auto& [caption, box] :
         {std::pair{Label1, Check9}, std::pair{Label2, Check10}, std::pair{Label3, Check1}})
        JoinCaptionToBox(caption, box);
    // Row by row: the close mark, the video lists, the three options, the two launches, "Close".
    SetReadingOrder({Label11, List1, List2, Check9, Check10, Check1, Label6, Label5, Label4});
    List1->setFocus(); // the options, not the close mark, take a first Enter or Space
    for (ClickableLabel* control : {Label11, Label4})
        connect(control, &ClickableLabel::clicked, this, &Form3::Close);
    // The launches read the main window's module when clicked, not when this window was built.
    connect(Label5, &ClickableLabel::clicked, this, [this] {
        Form1& main = windows_.Main();
        LaunchGame(main.module, main);
    });
    connect(Label6, &ClickableLabel::clicked, this, [this] {
        Form1& main = windows_.Main();
        LaunchEditor(main.module, main);
    });
    PlaceAt(3765, 7680);
}

// control->disconnect(this) cuts only the connections whose receiver or context is this window,
// which are the ones Load made with references into the module's state.
Form3::~Form3() {
    // The main window, whose state the controls edit, may be gone before they are.
    for (QObject* control : std::initializer_list<QObject*>{List1, List2, Check9, Check10, Check1})
        control->disconnect(this);
}

void Form3::Load() {
    Module1& module = windows_.Main().module;
    ApplyCaptions(module.state.GameLanguage, this);
    List1->addItems(ResolutionEntries());
    // The default row is chosen before anything is restored; the lists are not connected yet, so
    // neither this nor the restored rows below write into the options.
    List1->setCurrentRow(DefaultResolution);
    List2->addItems(RenderEntries());
    // The same check greys out Direct3D below and is passed to RestoreLaunchOptions.
    const bool nativeGame = IsNativeGame(module.GameFolder());
    if (nativeGame) {
        // Shown, so the list keeps its look, but not to be chosen.
        QListWidgetItem* direct3D = List2->item(Direct3DRender);
        direct3D->setFlags(direct3D->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
    }
    // The restored values become the run's options before any control is connected to them.
    const LaunchOptionValues options = RestoreLaunchOptions(module.settings, nativeGame);
    module.state.LaunchOptions = options;
    List1->setCurrentRow(options.Resolution);
    List2->setCurrentRow(options.Render);
    Check9->SetValue(options.Windowed);
    Check10->SetValue(options.LaunchModWith);
    Check1->SetValue(options.CreateShortcutWith);
    // From here on the controls edit the run's options.
    LaunchOptionValues& edited = *module.state.LaunchOptions;
    connect(List1, &QListWidget::currentRowChanged, this,
            [&edited](int row) { edited.Resolution = row; });
    connect(List2, &QListWidget::currentRowChanged, this,
            [&edited](int row) { edited.Render = row; });
    // Each pair ties a box to a LaunchOptionValues member through a pointer to member; the lambda
    // copies both and writes the box's Value into that member of the edited options, so ticking
    // Check10 sets edited.LaunchModWith.
    for (const auto& [box, value] : {std::pair{Check9, &LaunchOptionValues::Windowed},
                                     std::pair{Check10, &LaunchOptionValues::LaunchModWith},
                                     std::pair{Check1, &LaunchOptionValues::CreateShortcutWith}})
        connect(box, &QCheckBox::stateChanged, this,
                [&edited, box = box, value = value] { edited.*value = box->Value(); });
}

bool Form3::QueryUnload(UnloadMode) {
    Save();
    return false;
}

// The options saved are those CurrentLaunchOptions gives for the module, together with its state,
// settings, game folder and the selected mod's name.
void Form3::Save() {
    Form1& main = windows_.Main();
    const Result<> saved = SaveLaunchOptions(CurrentLaunchOptions(main.module), main.module.state,
                                             main.module.settings, main.module.GameFolder(),
                                             main.module.Mods().Selected().name);
    // Closing saves twice; the player hears of a refused write once.
    if (!saved.Succeeded() && saved.Why() != toldFailure_) {
        // A success leaves the remembered reason alone, and a different reason is reported anew.
        // Example: Close saves, the write is refused for reason R and the player is told; the
        // unload saves again, fails with R, and nothing more is shown.
        toldFailure_ = saved.Why();
        main.ShowMessage(FullScreenRefusalText(saved.Why(), main.module.state.GameLanguage));
    }
}

void Form3::EscapePressed() {
    Close();
}

void Form3::Close() {
    // The first of the two saves a Close makes; Escape comes here too.
    Save();
    windows_.Unload(*this, UnloadMode::Code); // which saves once more
}
