// The start-up benchmark's second baseline: the least any skinned window with text does. A
// process that shows a 640 x 480 picture decoded from PNG and one line of text, and ends once they
// are painted.

#include "bench/QuitAfterPaint.h"

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace {

class PictureWindow : public QWidget {
  public:
    PictureWindow() {
        setFixedSize(640, 480);
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/bench/picture.png")));
        painter.setPen(QColor(255, 210, 0));
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 10, QFont::Bold));
        painter.drawText(QRect(211, 5, 217, 17), Qt::AlignHCenter, QStringLiteral("Fragdeck"));
    }
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    PictureWindow window;
    new QuitAfterPaint(&window);
    window.show();
    return app.exec();
}
