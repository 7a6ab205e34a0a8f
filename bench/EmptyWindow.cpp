// The start-up benchmark's baseline: a process that shows an empty 640 x 480 window and ends
// once it is painted.

#include "bench/QuitAfterPaint.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(640, 480);
    new QuitAfterPaint(&window);
    window.show();
    return app.exec();
}
