/*
 * Writes text as UTF-8 to standard output or standard error.
 */
#include "platform/Terminal.h"

#include <cstdio>

namespace platform {

namespace {

void Write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    // Flushing each write keeps both streams' text in the order written.
    std::fflush(stream);
}

} // namespace

void WriteOutput(const QString& text) {
    Write(stdout, text);
}

void WriteError(const QString& text) {
    Write(stderr, text);
}

} // namespace platform
