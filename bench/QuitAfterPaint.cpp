/*
 * Watches one widget through an event filter installed in the constructor; being the widget's
 * child, the object is deleted with it. On the first paint it removes itself and queues the print
 * and the quit.
 */
#include "bench/QuitAfterPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <cstdio>

QuitAfterPaint::QuitAfterPaint(QObject* widget) : QObject(widget) {
    widget->installEventFilter(this);
}

bool QuitAfterPaint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) {
        watched->removeEventFilter(this);
        // Queued, so that the paint this event starts is finished first.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            },
            Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}
