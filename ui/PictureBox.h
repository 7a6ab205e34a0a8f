#pragma once

#include "ui/ClickableLabel.h"

// An image control: shows one of the built-in pictures (ui/Pictures.h) at its own size, in the
// drawing that suits the screen it is on.
class PictureBox : public ClickableLabel {
    Q_OBJECT

  public:
    using ClickableLabel::ClickableLabel;

    const QString& PictureName() const { return picture_; }
    void SetPicture(const QString& name);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QString picture_;
};
