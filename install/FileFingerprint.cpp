/*
 * Hashes file bytes as a stream: State keeps an XXH3 128-bit state behind a pointer, Add feeds
 * chunks in order, and Hex reads the digest of all chunks so far without ending the stream, so
 * more may be added after it.
 */
#include "install/FileFingerprint.h"

// The whole library is in its header, compiled here.
#define XXH_INLINE_ALL
#include <xxhash.h>

struct FileFingerprint::State {
    XXH3_state_t xxh3;
};

FileFingerprint::FileFingerprint() : state_(std::make_unique<State>()) {
    XXH3_INITSTATE(&state_->xxh3);
    XXH3_128bits_reset(&state_->xxh3);
}

FileFingerprint::FileFingerprint(FileFingerprint&&) noexcept = default;
FileFingerprint& FileFingerprint::operator=(FileFingerprint&&) noexcept = default;
FileFingerprint::~FileFingerprint() = default;

void FileFingerprint::Add(QByteArrayView bytes) {
    if (!bytes.isEmpty())
        XXH3_128bits_update(&state_->xxh3, bytes.data(), size_t(bytes.size()));
}

QByteArray FileFingerprint::Hex() const {
    XXH128_canonical_t canonical;
    // The canonical form is big-endian, so the 16 bytes, and their 32 hex digits, are the same on
    // every machine.
    XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(&state_->xxh3));
    return QByteArray(reinterpret_cast<const char*>(canonical.digest), sizeof canonical.digest)
        .toHex();
}
