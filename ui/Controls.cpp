#include "ui/Controls.h"

#include "ui/ClickableLabel.h"
#include "ui/PictureBox.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QTextDocument>
#include <algorithm>
#include <vector>

namespace {

// Moves the focus between a question's answers with the arrow keys.
class AnswerArrows : public QObject {
  public:
    AnswerArrows(std::initializer_list<ClickableLabel*> answers, QObject* owner)
        : QObject(owner), answers_(answers) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        int step = 0;
        if (key->key() == Qt::Key_Left || key->key() == Qt::Key_Up)
            step = -1;
        else if (key->key() == Qt::Key_Right || key->key() == Qt::Key_Down)
            step = 1;
        const auto at = std::find(answers_.begin(), answers_.end(), watched);
        if (step == 0 || at == answers_.end())
            return false;
        const auto count = static_cast<std::ptrdiff_t>(answers_.size());
        for (auto index = (at - answers_.begin()) + step; index >= 0 && index < count;
             index += step) {
            ClickableLabel* answer = answers_[static_cast<std::size_t>(index)];
            if (answer->isVisible() && answer->isEnabled()) {
                answer->setFocus(step < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
                break;
            }
        }
        return true; // at the first or last answer, the arrow stays there
    }

  private:
    std::vector<ClickableLabel*> answers_;
};

// family when it is installed, otherwise the font that stands in for it. Asked for by a name that
// is not installed, a font is looked for again among all fonts each time another font names it.
QString InstalledFamily(const QString& family) {
    static const QStringList installed = QFontDatabase::families();
    return installed.contains(family) ? family : QFont::substitute(family);
}

} // namespace

QFont ControlFont(const char* family, qreal points, bool bold) {
    QFont font(InstalledFamily(QString::fromLatin1(family)));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont LabelFont() {
    return ControlFont("MS Sans Serif", 9.75);
}

ClickableLabel* AddLabel(QWidget* window, const char* name, QRect geometry, const QFont& font,
                         const QColor& colour, Qt::Alignment alignment) {
    auto* label = new ClickableLabel(window);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setFont(font);
    label->setAlignment(alignment | Qt::AlignTop);
    // Captions longer than their label wrap inside it, as the windows were designed with; titles
    // and descriptions come from mod files and must never be taken for markup.
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    // A disabled caption stays readable on the dark skin, only dimmed.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, colour.darker(190));
    label->setPalette(palette);
    return label;
}

void SetFittedText(QLabel* label, const QString& text) {
    label->setWordWrap(false);
    const QString fitted =
        label->fontMetrics().elidedText(text, Qt::ElideRight, label->contentsRect().width());
    label->setText(fitted);
    // Tool tips take text that looks like markup for markup: this one is always plain.
    label->setToolTip(fitted == text ? QString()
                                     : Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal));
}

PictureBox* AddImage(QWidget* window, const char* name, QRect geometry, const QString& picture) {
    auto* image = new PictureBox(window);
    image->setObjectName(QLatin1String(name));
    image->setGeometry(geometry);
    image->SetPicture(picture);
    return image;
}

void MarkClickable(ClickableLabel* label) {
    label->SetClickable(true);
}

void JoinPictureToCaption(PictureBox* picture, ClickableLabel* caption) {
    picture->setFocusPolicy(Qt::NoFocus);
    QObject::connect(picture, &ClickableLabel::clicked, caption, &ClickableLabel::clicked);
}

void JoinCaptionToBox(ClickableLabel* caption, QAbstractButton* box) {
    caption->SetClickable(true);
    caption->setFocusPolicy(Qt::NoFocus);
    QObject::connect(caption, &ClickableLabel::clicked, box, [box] {
        if (!box->isEnabled())
            return;
        box->setFocus(Qt::MouseFocusReason);
        box->click();
    });
}

void SetReadingOrder(std::initializer_list<QWidget*> controls) {
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

void UseFieldColours(QWidget* field, const QColor& background) {
    QPalette palette = field->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, Colours::Orange);
        palette.setColor(group, QPalette::Highlight, Colours::Yellow);
        palette.setColor(group, QPalette::HighlightedText, Colours::Navy);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, background);
    palette.setColor(QPalette::Disabled, QPalette::Text, Colours::Orange.darker(190));
    field->setPalette(palette);
}

void JoinAnswers(std::initializer_list<ClickableLabel*> answers) {
    if (answers.size() == 0)
        return;
    auto* arrows = new AnswerArrows(answers, *answers.begin());
    for (ClickableLabel* answer : answers)
        answer->installEventFilter(arrows);
}
