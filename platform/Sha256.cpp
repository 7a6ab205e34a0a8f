/*
 * Computes SHA-256 on the processor's SHA instructions when it reports them at startup, and
 * otherwise hands every byte to QCryptographicHash. Add fills pending_ up to a 64-byte block,
 * compresses whole blocks straight from the input and keeps the rest for later. total_ counts the
 * bytes so that Result can write the padding's length. Result adds that padding through Add and
 * reads state_ out big-endian, so it must come after every Add.
 */
#include "platform/Sha256.h"

#include <QtEndian>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
// Defined only for x86-64 with a GCC-compatible compiler; without it, every hash goes through Qt.
#define FRAGDECK_SHA_INSTRUCTIONS 1
#endif

namespace platform {

namespace {

// The state every hash starts from, copied into state_ by the constructor.
constexpr std::array<quint32, 8> Initial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                            0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};

#ifdef FRAGDECK_SHA_INSTRUCTIONS

// One per round, four read by each of the 16 steps; the 16-byte alignment lets _mm_load_si128 read
// them.
alignas(16) constexpr std::array<quint32, 64> RoundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

bool HasShaInstructions() {
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Leaf 1 reports SSE4.1 and SSSE3, leaf 7 subleaf 0 reports SHA; a zero from __get_cpuid means
    // the leaf is not supported, so the answer is false.
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0 || (ecx & bit_SSE4_1) == 0 ||
        (ecx & bit_SSSE3) == 0)
        return false;
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0)
        return false;
    return (ebx & bit_SHA) != 0;
}

// Blocks of 64 bytes into state, four rounds per step; the message schedule is kept in four
// registers, each step making the words four steps ahead.
__attribute__((target("sha,sse4.1,ssse3"))) void
CompressWithInstructions(quint32* state, const unsigned char* data, qsizetype blocks) {
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    __m128i cdab = _mm_loadu_si128(reinterpret_cast<const __m128i*>(state));
    // The eight words are regrouped into abef and cdgh, the pairing the round instruction takes.
    __m128i efgh =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    cdab = _mm_shuffle_epi32(cdab, 0xB1);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i words[4];
        for (int i = 0; i < 4; ++i)
            words[i] = _mm_shuffle_epi8(
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteSwap);
#pragma GCC unroll 16
        for (int step = 0; step < 16; ++step) {
            // Each step runs four rounds: two on the low half of the words plus constants, then
            // two on the high half after the shuffle.
            const __m128i current = words[step % 4];
            __m128i message = _mm_add_epi32(
                current,
                _mm_load_si128(reinterpret_cast<const __m128i*>(RoundConstants.data() + 4 * step)));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            // Finishes the group for step+1, begun by msg1 two steps earlier, by adding the words
            // seven back across two groups; steps 3 to 14 make the groups for steps 4 to 15, while
            // groups 0 to 3 come from the block itself.
            if (step >= 3 && step <= 14) {
                __m128i& next = words[(step + 1) % 4];
                next = _mm_add_epi32(next, _mm_alignr_epi8(current, words[(step + 3) % 4], 4));
                next = _mm_sha256msg2_epu32(next, current);
            }
            message = _mm_shuffle_epi32(message, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
            // Begins the group for step+3 in the slot of step-1's group, which no later step
            // reads.
            if (step >= 1 && step <= 12)
                words[(step + 3) % 4] = _mm_sha256msg1_epu32(words[(step + 3) % 4], current);
        }
        // Each block's result is added to the state it started from.
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }

    // Back from abef and cdgh to the a..h order of state_.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(dchg, feba, 8));
}

// Checked once, when the program's statics are set up.
const bool ShaInstructions = HasShaInstructions();

#else

constexpr bool ShaInstructions = false;

#endif

} // namespace

Sha256::Sha256() : state_(Initial) {
    // fallback_ exists only without the instructions, and Add and Result check it first.
    if (!ShaInstructions)
        fallback_.emplace(QCryptographicHash::Sha256);
}

void Sha256::Compress(const unsigned char* blocks, qsizetype count) {
#ifdef FRAGDECK_SHA_INSTRUCTIONS
    CompressWithInstructions(state_.data(), blocks, count);
#else
    Q_UNUSED(blocks);
    Q_UNUSED(count);
#endif
}

void Sha256::Add(QByteArrayView bytes) {
    if (fallback_) {
        fallback_->addData(bytes);
        return;
    }
    // An empty view may hold no pointer at all, which memcpy must never get.
    if (bytes.isEmpty())
        return;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    qsizetype left = bytes.size();
    total_ += quint64(left);
    if (pendingBytes_ > 0) {
        // Tops up the pending block first: with 40 bytes pending, adding 10 leaves 50 and returns.
        const qsizetype taken = qMin(left, qsizetype(pending_.size()) - pendingBytes_);
        std::memcpy(pending_.data() + pendingBytes_, data, size_t(taken));
        pendingBytes_ += taken;
        data += taken;
        left -= taken;
        if (pendingBytes_ < qsizetype(pending_.size()))
            return;
        Compress(pending_.data(), 1);
        pendingBytes_ = 0;
    }
    // Whole blocks are hashed from the input itself: 150 bytes give two blocks, and 22 bytes stay
    // pending.
    if (left >= 64)
        Compress(data, left / 64);
    data += left - left % 64;
    left %= 64;
    std::memcpy(pending_.data(), data, size_t(left));
    pendingBytes_ = left;
}

QByteArray Sha256::Result() {
    if (fallback_)
        return fallback_->result();
    // The padding: a one bit, zeros, then the length in bits, big-endian, ending a block.
    const quint64 bits = total_ * 8;
    std::array<unsigned char, 72> padding{};
    padding[0] = 0x80;
    // The padding ends the data exactly on a block: 10 pending gives 46 bytes, then 8 of length,
    // making 64; 60 pending has no room, so 68 bytes make 128.
    const qsizetype zeros = (pendingBytes_ < 56 ? 56 : 120) - pendingBytes_;
    qToBigEndian(bits, padding.data() + zeros);
    // Add raises total_ as well, but bits was taken before.
    Add(QByteArrayView(reinterpret_cast<const char*>(padding.data()), zeros + 8));
    QByteArray digest(32, Qt::Uninitialized);
    for (int i = 0; i < 8; ++i)
        qToBigEndian(state_[i], digest.data() + 4 * i);
    return digest;
}

} // namespace platform
