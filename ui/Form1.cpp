#include "ui/Form1.h"

#include "launch/Launcher.h"
#include "ui/Captions.h"
#include "ui/ClickableLabel.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWindow>

#include <algorithm>

namespace {

const QColor Orange(255, 128, 0);
const QColor Yellow(255, 210, 0);
const QColor ControlBlue(28, 86, 144);

QFont Font(const char* family, qreal points, bool bold = true)
{
    QFont font(QString::fromLatin1(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void SetTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    widget->setPalette(palette);
}

// The list keeps its entries in the order a player expects, letter case aside.
bool ModNameLess(const QString& a, const QString& b)
{
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a < b;
}

} // namespace

Form1::Form1(const QString& settingsFile, QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint), module(*this, settingsFile), details(*this, module)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Lobbyhall"));
    BuildControls();
    ConnectEvents();
}

void Form1::BuildControls()
{
    setFixedSize(Pixels(9600), Pixels(7200));
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, QColor(12, 30, 58));
    setPalette(background);

    const auto label = [this](const char* name, QRect geometry, const QColor& colour = Orange,
                              QFont font = Font("MS Sans Serif", 9.75),
                              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop) {
        auto* control = new ClickableLabel(this);
        control->setObjectName(QLatin1String(name));
        control->setGeometry(geometry);
        control->setFont(font);
        control->setAlignment(alignment);
        SetTextColour(control, colour);
        return control;
    };
    const auto centred = Qt::AlignHCenter | Qt::AlignTop;
    const auto image = [this](const char* name, QRect geometry) {
        auto* control = new ClickableLabel(this);
        control->setObjectName(QLatin1String(name));
        control->setGeometry(geometry);
        control->setScaledContents(true);
        return control;
    };

    Label4 = label("Label4", TwipsRect(240, 405, 825, 255), Yellow);
    Label8 = label("Label8", TwipsRect(1080, 405, 945, 255), Yellow, Font("MS Sans Serif", 9.75),
                   centred);
    Label9 = label("Label9", TwipsRect(2040, 405, 900, 255), Yellow, Font("MS Sans Serif", 9.75),
                   centred);
    Label16 = label("Label16", TwipsRect(3175, 75, 3250, 255), Yellow,
                    Font("MS Sans Serif", 9.75), centred);
    Label16->setText(QStringLiteral("Fragdeck"));
    Label11 = label("Label11", TwipsRect(8040, 420, 1335, 255), Orange, Font("Arial", 9.75));
    Label12 = label("Label12", TwipsRect(9000, 0, 495, 375));

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(TwipsRect(840, 1680, 2535, 3150));
    List1->setFont(Font("Arial", 9.75));
    List1->setFrameShape(QFrame::NoFrame);
    List1->setUniformItemSizes(true);

    Image5 = image("Image5", TwipsRect(3480, 2040, 210, 210));
    Image4 = image("Image4", TwipsRect(3480, 4560, 210, 210));
    Image5->hide();
    Image4->hide();

    Check1 = new QCheckBox(this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(TwipsRect(960, 5280, 195, 195));
    Label14 = label("Label14", TwipsRect(1320, 5280, 2055, 500));
    Label14->setWordWrap(true);

    Label6 = label("Label6", TwipsRect(4800, 1440, 3975, 495), Orange,
                   Font("MS Sans Serif", 18), centred);
    Label5 = label("Label5", TwipsRect(5000, 3240, 3700, 975), Orange,
                   Font("Verdana", 9.75, false));
    Label5->setWordWrap(true);
    Label18 = label("Label18", TwipsRect(4800, 3120, 4065, 1215), Orange,
                    Font("Verdana", 9.75, false));
    Label18->setFrameShape(QFrame::Box);
    Label18->setWordWrap(true);

    Image3 = image("Image3", TwipsRect(4850, 4560, 870, 600));
    Label17 = label("Label17", TwipsRect(5760, 4720, 3135, 495));
    Image1 = image("Image1", TwipsRect(4800, 5346, 870, 600));
    Label13 = label("Label13", TwipsRect(5760, 5400, 2775, 615));
    Label13->setWordWrap(true);
    Image2 = image("Image2", TwipsRect(3720, 5280, 870, 600));
    Image2->hide();
    Image3->hide();
    Label17->hide();

    Label7 = label("Label7", TwipsRect(720, 1920, 2895, 4335));
    Label7->setWordWrap(true);
    Image8 = image("Image8", TwipsRect(4800, 3732, 870, 600));
    Label21 = label("Label21", TwipsRect(5760, 3900, 3135, 495));
    Image7 = image("Image7", TwipsRect(4800, 4552, 870, 600));
    Label15 = label("Label15", TwipsRect(5760, 4720, 3135, 495));
    Image6 = image("Image6", TwipsRect(4800, 5346, 870, 600));
    Label19 = label("Label19", TwipsRect(5760, 5400, 3135, 495));
    Label21->hide();
    Label15->hide();

    Label20 = label("Label20", TwipsRect(720, 2040, 2895, 2040), Orange, Font("Arial", 11.25));
    Label20->setWordWrap(true);
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setGeometry(TwipsRect(840, 4200, 2535, 375));
    Text3->setFont(Font("MS Sans Serif", 12));
    Text3->setFrame(false);
    Label10 = label("Label10", TwipsRect(2880, 4800, 495, 495), Orange,
                    Font("MS Sans Serif", 9.75), centred);
    Label10->setText(QStringLiteral("OK"));

    Label1 = label("Label1", TwipsRect(4560, 6945, 1695, 255), Orange, Font("MS Sans Serif", 9.75),
                   centred);
    Label3 = label("Label3", TwipsRect(6360, 6945, 1935, 255), Orange, Font("MS Sans Serif", 9.75),
                   centred);
    Label2 = label("Label2", TwipsRect(8400, 6960, 1095, 255), Orange, Font("MS Sans Serif", 9.75),
                   centred);

    for (QWidget* field : {static_cast<QWidget*>(List1), static_cast<QWidget*>(Text3)}) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, ControlBlue);
        palette.setColor(QPalette::Text, Orange);
        field->setPalette(palette);
    }
    Label5->raise();
    Label18->raise(); // a click on the excerpt reaches the description box
}

void Form1::ConnectEvents()
{
    connect(Label4, &ClickableLabel::pressed, this, [this] { HighlightTab(Label4, Label8); });
    connect(Label4, &ClickableLabel::clicked, this, &Form1::AboutTab);
    connect(Label8, &ClickableLabel::pressed, this, [this] { HighlightTab(Label8, Label4); });
    connect(Label8, &ClickableLabel::clicked, this, &Form1::ModlistTab);
    connect(Label9, &ClickableLabel::clicked, this, [this] {
        if (!module.state.FolderConfirmed)
            module.ShowFolderPrompt();
    });
    connect(Label10, &ClickableLabel::clicked, this, [this] { module.ConfirmFolder(); });
    connect(Text3, &QLineEdit::returnPressed, this, [this] { module.ConfirmFolder(); });
    connect(Check1, &QCheckBox::clicked, this, [this] { module.ToggleShowAll(); });
    connect(List1, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0)
            OnSelection();
    });
    connect(Label1, &ClickableLabel::clicked, this, [this] { LaunchSelectedMod(module, *this); });
    connect(Label3, &ClickableLabel::clicked, this, [this] { details.OpenModWebsite(); });
    connect(Image5, &ClickableLabel::clicked, this, [this] {
        const int index = List1->currentRow();
        if (index > 0) // an empty list has no entry above
            List1->setCurrentRow(index - 1);
    });
    connect(Image4, &ClickableLabel::clicked, this, [this] {
        const int index = List1->currentRow();
        if (List1->count() != index + 1)
            List1->setCurrentRow(index + 1);
    });
}

void Form1::Load()
{
    module.Start();
}

void Form1::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && windowHandle())
        windowHandle()->startSystemMove();
}

void Form1::OnSelection()
{
    details.ShowModDetails();
}

void Form1::AboutTab()
{
    SetBigTitle(QStringLiteral("Informations"));
    ShowAboutPanel();
    HideListPanel();
    HideFolderPanel();
    ApplyCaptions(module.state.GameLanguage);
}

void Form1::ModlistTab()
{
    ShowListPanel();
    HideAboutPanel();
    HideFolderPanel();
    if (module.state.FolderConfirmed)
        module.LoadModList();
    else
        module.ShowFolderPrompt();
}

void Form1::HighlightTab(ClickableLabel* pressed, ClickableLabel* other)
{
    pressed->setAutoFillBackground(true);
    QPalette palette = pressed->palette();
    palette.setColor(QPalette::Window, ControlBlue);
    pressed->setPalette(palette);
    other->setAutoFillBackground(false);
}

QString Form1::FolderText() const
{
    return Text3->text();
}

void Form1::SetFolderText(const QString& text)
{
    Text3->setText(text);
}

void Form1::SetBigTitle(const QString& text)
{
    Label6->setText(text);
}

void Form1::SetExcerpt(const QString& text)
{
    Label5->setText(text);
}

void Form1::SetVersionLine(const QString& text)
{
    Label11->setText(text);
}

void Form1::SetFolderPromptText(const QString& text)
{
    Label20->setText(text);
}

void Form1::DisableScanTab()
{
    Label9->setEnabled(false);
}

void Form1::HideArrows()
{
    Image4->hide();
    Image5->hide();
}

void Form1::ApplyCaptions(const QString& language)
{
    ::ApplyCaptions(language, this);
}

void Form1::SetPanelVisible(std::initializer_list<QWidget*> controls, bool visible)
{
    for (QWidget* control : controls)
        control->setVisible(visible);
}

void Form1::ShowListPanel()
{
    SetPanelVisible({List1, Check1, Label5, Label13, Label14, Label17, Label18, Image1, Image3},
                    true);
    Label4->show();
}

void Form1::HideListPanel()
{
    SetPanelVisible({List1, Check1, Label5, Label13, Label14, Label17, Label18, Image1, Image3},
                    false);
}

void Form1::ShowAboutPanel()
{
    SetPanelVisible({Image6, Image7, Image8, Label7, Label15, Label19, Label21}, true);
}

void Form1::HideAboutPanel()
{
    SetPanelVisible({Image6, Image7, Image8, Label7, Label15, Label19, Label21}, false);
}

void Form1::ShowFolderPanel()
{
    SetPanelVisible({Label20, Text3, Label10}, true);
}

void Form1::HideFolderPanel()
{
    SetPanelVisible({Label20, Text3, Label10}, false);
}

void Form1::ClearList()
{
    pendingEntries_.clear();
    List1->clear();
}

void Form1::AppendEntry(const QString& name)
{
    pendingEntries_ << name;
}

void Form1::FlushEntries() const
{
    if (pendingEntries_.isEmpty())
        return;
    QStringList entries;
    entries.reserve(List1->count() + pendingEntries_.size());
    for (int row = 0; row < List1->count(); ++row)
        entries << List1->item(row)->text();
    entries << pendingEntries_;
    pendingEntries_.clear();
    std::stable_sort(entries.begin(), entries.end(), ModNameLess);
    const QSignalBlocker blocker(List1); // nothing is current yet: no selection to report
    List1->clear();
    List1->addItems(entries);
}

int Form1::EntryCount() const
{
    FlushEntries();
    return List1->count();
}

void Form1::SetCurrentIndex(int index)
{
    FlushEntries();
    List1->setCurrentRow(index);
}

QString Form1::SelectedMod() const
{
    FlushEntries();
    const QListWidgetItem* current = List1->currentItem();
    return current ? current->text() : QString();
}

void Form1::ShowFolderError()
{
}

void Form1::ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QCoreApplication::applicationName(), text,
                    QMessageBox::Ok, this);
    box.exec();
}
