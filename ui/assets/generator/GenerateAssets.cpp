// Draws every picture of ui/assets at 1x and 2x and writes assets.qrc listing them.
// Usage: GenerateAssets <ui/assets folder>

#include "Emblem.h"
#include "Pictures.h"
#include "Skins.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Paint = std::function<void(QPainter&)>;

// One output picture. `size` is in logical pixels and render multiplies it by the scale. Opaque
// pictures get no alpha channel and a black fill; the others start transparent. `grey` makes
// render pass the finished image through desaturatePressed.
struct Picture {
    QString file;  // path below the assets folder, without the scale suffix
    QString alias; // resource name below /assets
    QSize size;
    bool opaque;
    Paint paint;
    bool grey = false;
};

// The pressed logo button is the ordinary one sunk, darkened and without colour.
void desaturatePressed(QImage& image) {
    // Each pixel becomes a weighted grey (30/59/11 percent of red, green and blue) darkened to 72
    // percent, with its alpha kept. For example, white gives 25500*72/10000 = 183. In a
    // premultiplied pixel each channel is at most alpha, so the darkened average is also at most
    // alpha and the pixel stays valid.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            const int grey = (qRed(c) * 30 + qGreen(c) * 59 + qBlue(c) * 11) * 72 / 10000;
            line[x] = qRgba(grey, grey, grey, qAlpha(c));
        }
    }
}

// The image has size times scale device pixels but reports scale as its device pixel ratio, so
// every paint function draws in logical pixels: a 58×40 button comes out 116×80 at scale 2. The
// fill is needed because a new QImage's pixels are not initialised.
QImage render(const Picture& pic, qreal scale) {
    QImage image(pic.size * scale,
                 pic.opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(pic.opaque ? Qt::black : Qt::transparent);
    {
        // The painter lives in its own block so that it has ended before desaturatePressed writes
        // the scan lines directly.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        pic.paint(p);
    }
    if (pic.grey)
        desaturatePressed(image);
    return image;
}

bool save(const QImage& image, const QString& path) {
    // The subfolder is created first. A failed write is reported on stderr and returned, so main
    // carries on with the other files and fails only at the end.
    QDir().mkpath(QFileInfo(path).path());
    if (image.save(path, "PNG", 9))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

QString withScale(const QString& file, int scale) {
    if (scale == 1)
        return file;
    const int dot = file.lastIndexOf(u'.');
    return file.left(dot) + QStringLiteral("@%1x").arg(scale) + file.mid(dot);
}

std::vector<Picture> allPictures() {
    using namespace pictures;
    using namespace skins;
    // The icon is painted into a 256 square, which matches its QSize(256, 256) entry below.
    const auto icon = [](QPainter& p) { emblem::paintIcon(p, QRectF(0, 0, 256, 256)); };
    std::vector<Picture> list{
        {QStringLiteral("skins/form1.png"), QStringLiteral("form1.png"), MainSize, true, paintMain},
        {QStringLiteral("skins/form2.png"), QStringLiteral("form2.png"), DescriptionSize, true,
         paintDescription},
        {QStringLiteral("skins/form3.png"), QStringLiteral("form3.png"), LaunchOptionsSize, true,
         paintLaunchOptions},
        {QStringLiteral("skins/form4.png"), QStringLiteral("form4.png"), FolderErrorSize, true,
         paintFolderError},
        {QStringLiteral("skins/form5.png"), QStringLiteral("form5.png"), QuitSize, true, paintQuit},
        {QStringLiteral("skins/message.png"), QStringLiteral("message.png"), MessageSize, true,
         paintMessage},
        {QStringLiteral("skins/install.png"), QStringLiteral("install.png"), InstallSize, true,
         paintInstall},
        {QStringLiteral("skins/install-box.png"), QStringLiteral("install-box.png"), InstallSize,
         true, paintInstallWithBox},
        {QStringLiteral("skins/progress.png"), QStringLiteral("progress.png"), ProgressSize, true,
         paintProgress},
        {QStringLiteral("buttons/logo.png"), QStringLiteral("logo.png"), ButtonSize, false,
         paintLogoButton},
        {QStringLiteral("buttons/logo-bright.png"), QStringLiteral("logo-bright.png"), ButtonSize,
         false, paintLogoButtonBright},
        {QStringLiteral("buttons/logo-pressed.png"), QStringLiteral("logo-pressed.png"), ButtonSize,
         false, paintLogoButtonPressed, true},
        {QStringLiteral("buttons/mail.png"), QStringLiteral("mail.png"), ButtonSize, false,
         paintMailButton},
        {QStringLiteral("buttons/web.png"), QStringLiteral("web.png"), ButtonSize, false,
         paintWebButton},
        {QStringLiteral("buttons/arrow-up.png"), QStringLiteral("arrow-up.png"), ArrowSize, false,
         paintArrowUp},
        {QStringLiteral("buttons/arrow-down.png"), QStringLiteral("arrow-down.png"), ArrowSize,
         false, paintArrowDown},
        {QStringLiteral("icons/fragdeck.png"), QStringLiteral("fragdeck.png"), QSize(256, 256),
         false, icon},
    };
    return list;
}

} // namespace

// Exits with 2 on wrong usage, 1 if any file could not be written, and 0 otherwise.
int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: GenerateAssets <ui/assets folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    QStringList resources; // qrc lines: alias and file

    for (const Picture& pic : allPictures()) {
        for (const int scale : {1, 2}) {
            const QString file = withScale(pic.file, scale);
            ok &= save(render(pic, scale), out.filePath(file));
            resources << QStringLiteral("        <file alias=\"%1\">%2</file>")
                             .arg(withScale(pic.alias, scale), file);
        }
    }

    // Fixed-size program icons for the hicolor theme; each size is drawn for its own grid.
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        // These are rendered at scale 1 only, and paintIcon is given the real pixel size rather
        // than a scaled 256 drawing. The empty file and alias fields are never read here.
        const Picture pic{QString(), QString(), QSize(size, size), false,
                          [size](QPainter& p) { emblem::paintIcon(p, QRectF(0, 0, size, size)); }};
        // %1 fills both places, e.g. icons/hicolor/48x48/apps/fragdeck.png.
        const QString file = QStringLiteral("icons/hicolor/%1x%1/apps/fragdeck.png").arg(size);
        ok &= save(render(pic, 1), out.filePath(file));
        resources << QStringLiteral("        <file alias=\"fragdeck-%1.png\">%2</file>")
                         .arg(size)
                         .arg(file);
    }

    const QString svgFile = QStringLiteral("icons/hicolor/scalable/apps/fragdeck.svg");
    // The scalable folder is created here before QFile opens the file inside it.
    out.mkpath(QFileInfo(out.filePath(svgFile)).path());
    QFile svg(out.filePath(svgFile));
    if (svg.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        svg.write(emblem::iconSvg().toUtf8());
    } else {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(svg.fileName()));
        ok = false;
    }
    resources << QStringLiteral("        <file alias=\"fragdeck.svg\">%1</file>").arg(svgFile);

    QFile qrc(out.filePath(QStringLiteral("assets.qrc")));
    if (qrc.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QTextStream s(&qrc);
        // Every resource sits under the /assets prefix, so the alias form1.png is reached as
        // :/assets/form1.png.
        s << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n    <qresource prefix=\"/assets\">\n"
          << resources.join(u'\n') << "\n    </qresource>\n</RCC>\n";
    } else {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(qrc.fileName()));
        ok = false;
    }
    return ok ? 0 : 1;
}
