#include "ProcessStart.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

bool IsWindowsExecutable(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}

QString StartProgram(const QString& program, const QStringList& arguments) {
    const QFileInfo info(program);
    if (!info.isFile())
        return QStringLiteral("the file does not exist");

    // Absolute, because QProcess looks a name without a slash up on PATH.
    const QString path = info.absoluteFilePath();
    QProcess process;
    if (IsWindowsExecutable(path)) {
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        if (wine.isEmpty())
            return QStringLiteral("Wine is not installed (no \"wine\" on PATH)");
        process.setProgram(wine);
        process.setArguments(QStringList{path} + arguments);
    } else {
        if (!info.isExecutable())
            return QStringLiteral("the file is not executable");
        process.setProgram(path);
        process.setArguments(arguments);
    }
    if (!process.startDetached())
        return process.errorString();
    return {};
}

} // namespace platform
