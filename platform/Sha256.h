#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>
#include <array>
#include <optional>

namespace platform {

// SHA-256 through the processor's own instructions where it has them (x86-64's SHA extensions),
// else Qt's: an install hashes every byte it writes, and Qt's hash alone took several times as
// long as unpacking them.
class Sha256 {
  public:
    Sha256();

    void Add(QByteArrayView bytes);
    // The 32-byte digest of everything added.
    QByteArray Result();

  private:
    void Compress(const unsigned char* blocks, qsizetype count);

    std::array<quint32, 8> state_;
    std::array<unsigned char, 64> pending_{};
    qsizetype pendingBytes_ = 0;
    quint64 total_ = 0;
    std::optional<QCryptographicHash> fallback_; // without the instructions
};

} // namespace platform
