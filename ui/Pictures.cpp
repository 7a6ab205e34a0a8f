#include "ui/Pictures.h"

#include <QPixmapCache>

// The pictures live in a static library: nothing would pull their resource file into the
// program unless something names it.
static void InitAssets() {
    Q_INIT_RESOURCE(assets);
}

namespace {

QString ResourcePath(const QString& name, bool dense) {
    static const bool initialised = (InitAssets(), true);
    Q_UNUSED(initialised);
    return QStringLiteral(":/assets/") + name +
           (dense ? QStringLiteral("@2x.png") : QStringLiteral(".png"));
}

} // namespace

QPixmap Picture(const QString& name, qreal devicePixelRatio) {
    // Skins are painted on every repaint: decode each picture once.
    const QString path = ResourcePath(name, devicePixelRatio > 1.0);
    QPixmap picture;
    if (!QPixmapCache::find(path, &picture)) {
        picture.load(path);
        QPixmapCache::insert(path, picture);
    }
    return picture;
}

QIcon ProgramIcon() {
    QIcon icon;
    // 256 pixels is the largest a desktop shows; the 512-pixel picture would only slow the start.
    icon.addFile(ResourcePath(QStringLiteral("fragdeck"), false));
    // Drawn for each small size, sharper than the big one scaled down.
    for (const int size : {16, 32, 48, 64, 128})
        icon.addFile(QStringLiteral(":/assets/fragdeck-%1.png").arg(size), QSize(size, size));
    return icon;
}
