#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <memory>

// What tells a file an install wrote apart from one changed since: XXH3's 128-bit hash of its
// bytes. It is no seal (whoever could forge a match could as well delete the file), so a hash
// as fast as copying serves; SHA-256 took longer than unpacking and writing.
class FileFingerprint {
  public:
    FileFingerprint();
    FileFingerprint(FileFingerprint&&) noexcept;
    FileFingerprint& operator=(FileFingerprint&&) noexcept;
    ~FileFingerprint();

    void Add(QByteArrayView bytes);
    // Of everything added, in 32 hex digits.
    QByteArray Hex() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};
