#include "ui/Pictures.h"

#include <QCoreApplication>
#include <QImage>
#include <QPixmapCache>
#include <future>
#include <map>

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

// Pictures being decoded on other threads, by path; used from the GUI thread only. Waited for
// before the application goes, whose image plugins the threads may be using.
std::map<QString, std::future<QImage>>& Decoding() {
    static std::map<QString, std::future<QImage>> decoding;
    static const bool waited = (qAddPostRoutine([] { Decoding().clear(); }), true);
    Q_UNUSED(waited);
    return decoding;
}

} // namespace

void DecodeAhead(const QString& name, qreal devicePixelRatio) {
    const QString path = ResourcePath(name, devicePixelRatio > 1.0);
    QPixmap decoded;
    if (QPixmapCache::find(path, &decoded) || Decoding().count(path) > 0)
        return;
    Decoding().emplace(path, std::async(std::launch::async, [path] { return QImage(path); }));
}

QPixmap Picture(const QString& name, qreal devicePixelRatio) {
    // Skins are painted on every repaint: decode each picture once.
    const QString path = ResourcePath(name, devicePixelRatio > 1.0);
    QPixmap picture;
    if (QPixmapCache::find(path, &picture))
        return picture;
    if (const auto decoding = Decoding().find(path); decoding != Decoding().end()) {
        picture = QPixmap::fromImage(decoding->second.get());
        Decoding().erase(decoding);
    } else {
        picture.load(path);
    }
    QPixmapCache::insert(path, picture);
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

QImage ProgramPicture() {
    return QImage(ResourcePath(QStringLiteral("fragdeck"), true));
}
