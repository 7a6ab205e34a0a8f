#include "install/Readme.h"

#include "core/ProfileFile.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <optional>

namespace {

const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");

// The text of bytes when they are UTF-8. When they may have been cut, a character cut at the end
// is left out (the decoder keeps it, waiting for bytes that never come); otherwise it is an error.
std::optional<QString> Utf8Text(QByteArrayView bytes, bool cut) {
    QStringDecoder decoder(QStringDecoder::Utf8,
                           cut ? QStringDecoder::Flag::Default : QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool Shown(QChar c) {
    return c == u'\t' || c == u'\n' || c.category() != QChar::Other_Control;
}

} // namespace

bool IsTextReadme(const QString& name) {
    static const QStringList TextKinds = {QStringLiteral("txt"),  QStringLiteral("nfo"),
                                          QStringLiteral("md"),   QStringLiteral("htm"),
                                          QStringLiteral("html"), QStringLiteral("rtf")};
    return TextKinds.contains(QFileInfo(name).suffix().toLower());
}

QString ReadmeText(QByteArrayView bytes) {
    const bool cut = bytes.size() >= Readme::TextBytes;
    if (bytes.startsWith(Utf8Bom))
        bytes = bytes.sliced(Utf8Bom.size());
    std::optional<QString> utf8 = Utf8Text(bytes, cut);
    QString text = utf8 ? std::move(*utf8) : DecodeCp1252(bytes);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    text.removeIf([](QChar c) { return !Shown(c); });
    return text;
}
