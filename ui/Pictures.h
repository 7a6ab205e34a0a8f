#pragma once

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>

// The pictures built into the program, named as in ui/assets ("form1", "logo", "arrow-up"). The
// 2x drawing is taken when the screen has more than one device pixel to a pixel, so that skins
// and buttons stay crisp on high-density screens.
QPixmap Picture(const QString& name, qreal devicePixelRatio);

// Starts decoding what Picture(name, devicePixelRatio) returns on another thread, so that the
// picture is ready, or nearly, when it is first asked for.
void DecodeAhead(const QString& name, qreal devicePixelRatio);

// The program's icon at every size it is drawn for.
QIcon ProgramIcon();

// The program's icon at its largest (512 pixels), for pictures written out, such as Steam's.
QImage ProgramPicture();
