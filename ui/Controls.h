#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <initializer_list>

class ClickableLabel;
class PictureBox;
class QAbstractButton;
class QLabel;
class QWidget;

// The colours every window shares.
namespace Colours {
inline const QColor Orange(255, 128, 0);      // ordinary label text
inline const QColor Yellow(255, 210, 0);      // tabs, titles, headings
inline const QColor ControlBlue(28, 86, 144); // list and text boxes, the selected tab
inline const QColor Navy(12, 30, 58);         // text on the yellow selection, scrollbar grooves
} // namespace Colours

// family at points, bold unless said otherwise. The families are the ones the windows were laid
// out with; where one is not installed, the font that ConfigureApplication() names to stand in
// for it.
QFont ControlFont(const char* family, qreal points, bool bold = true);

// The font of labels that name none.
QFont LabelFont();

// A transparent label of window at geometry (pixels), with plain text that wraps at its width.
ClickableLabel* AddLabel(QWidget* window, const char* name, QRect geometry,
                         const QFont& font = LabelFont(), const QColor& colour = Colours::Orange,
                         Qt::Alignment alignment = Qt::AlignLeft);

// Shows text on the one line of label, cut short with an ellipsis when it is wider than the label
// (a mod's title can be any length); the whole text is then the label's tool tip.
void SetFittedText(QLabel* label, const QString& text);

// An image control of window showing picture.
PictureBox* AddImage(QWidget* window, const char* name, QRect geometry, const QString& picture);

// Makes label a control that does something when clicked: the hand cursor, the focus, Enter and
// Space.
void MarkClickable(ClickableLabel* label);

// picture and caption draw one command: a click on the picture is a click on the caption, and Tab
// stops once, on the caption, which shows the focus. Both must be clickable.
void JoinPictureToCaption(PictureBox* picture, ClickableLabel* caption);

// caption names box: a click on it ticks or clears the box, as a click on the box does, and gives
// the box the focus; Tab stops at the box alone.
void JoinCaptionToBox(ClickableLabel* caption, QAbstractButton* box);

// Tab and Shift+Tab visit controls in this order, which is the order they are read in.
void SetReadingOrder(std::initializer_list<QWidget*> controls);

// Joins a question's answers, in their order on the window: Left and Up move the focus to the
// previous one that can take it, Right and Down to the next.
void JoinAnswers(std::initializer_list<ClickableLabel*> answers);

// The look of the text boxes: orange text on background, the selection in the headings' yellow.
void UseFieldColours(QWidget* field, const QColor& background);
