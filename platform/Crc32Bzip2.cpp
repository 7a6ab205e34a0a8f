#include "platform/Crc32Bzip2.h"

#include <QtEndian>
#include <array>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
#define FRAGDECK_CARRYLESS_MULTIPLY 1
#endif

namespace platform {

namespace {

constexpr quint32 Polynomial = 0x04C11DB7u;

// Tables for eight bytes at a time: Tables[k][b] is the register's change for byte b followed by
// k zero bytes.
using CrcTables = std::array<std::array<quint32, 256>, 8>;

constexpr CrcTables MakeCrcTables() {
    CrcTables tables{};
    for (quint32 b = 0; b < 256; ++b) {
        quint32 c = b << 24;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 0x80000000u) ? (c << 1) ^ Polynomial : c << 1;
        tables[0][b] = c;
    }
    for (int k = 1; k < 8; ++k) {
        for (int b = 0; b < 256; ++b) {
            const quint32 previous = tables[k - 1][b];
            tables[k][b] = (previous << 8) ^ tables[0][previous >> 24];
        }
    }
    return tables;
}

constexpr CrcTables Crc = MakeCrcTables();

quint32 AddWithTables(quint32 c, const quint8* p, qsizetype left) {
    while (left >= 8) {
        c ^= qFromBigEndian<quint32>(p);
        c = Crc[7][c >> 24] ^ Crc[6][(c >> 16) & 0xFF] ^ Crc[5][(c >> 8) & 0xFF] ^
            Crc[4][c & 0xFF] ^ Crc[3][p[4]] ^ Crc[2][p[5]] ^ Crc[1][p[6]] ^ Crc[0][p[7]];
        p += 8;
        left -= 8;
    }
    while (left-- > 0)
        c = (c << 8) ^ Crc[0][(c >> 24) ^ *p++];
    return c;
}

#ifdef FRAGDECK_CARRYLESS_MULTIPLY

// x^n mod the polynomial: multiplying by it moves bits n places on, folded back under 32 bits.
constexpr quint64 PowerOfX(int n) {
    quint32 r = 1;
    for (int i = 0; i < n; ++i)
        r = (r & 0x80000000u) ? (r << 1) ^ Polynomial : r << 1;
    return r;
}

constexpr qint64 X576 = qint64(PowerOfX(512 + 64));
constexpr qint64 X512 = qint64(PowerOfX(512));
constexpr qint64 X192 = qint64(PowerOfX(128 + 64));
constexpr qint64 X128 = qint64(PowerOfX(128));

bool HasCarrylessMultiply() {
    unsigned int eax = 0, ebx = 0, ecx = 0, edx = 0;
    return __get_cpuid(1, &eax, &ebx, &ecx, &edx) != 0 && (ecx & bit_PCLMUL) != 0 &&
           (ecx & bit_SSSE3) != 0;
}

// Sixteen bytes as a polynomial of degree below 128, the first byte's top bit the highest term.
__attribute__((target("ssse3"))) __m128i Load(const quint8* p) {
    const __m128i reverse = _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), reverse);
}

// value times x^distance, reduced to below 96 bits: distance is given as the constants
// (x^(distance + 64), x^distance) mod the polynomial, high and low.
__attribute__((target("pclmul"))) __m128i Fold(__m128i value, __m128i constants) {
    return _mm_xor_si128(_mm_clmulepi64_si128(value, constants, 0x11),
                         _mm_clmulepi64_si128(value, constants, 0x00));
}

// Four lanes of sixteen bytes folded 64 bytes on at a time, then into one lane; what that lane
// holds has the CRC of everything folded into it, and the tables finish it with the bytes left.
__attribute__((target("pclmul,ssse3"))) quint32 AddWithCarrylessMultiply(quint32 c, const quint8* p,
                                                                         qsizetype left) {
    const __m128i by64Bytes = _mm_set_epi64x(X576, X512);
    const __m128i by16Bytes = _mm_set_epi64x(X192, X128);
    __m128i lanes[4];
    for (int i = 0; i < 4; ++i)
        lanes[i] = Load(p + 16 * i);
    // The register enters as the first four bytes' change.
    lanes[0] = _mm_xor_si128(lanes[0], _mm_set_epi32(int(c), 0, 0, 0));
    p += 64;
    left -= 64;
    for (; left >= 64; p += 64, left -= 64) {
        for (int i = 0; i < 4; ++i)
            lanes[i] = _mm_xor_si128(Fold(lanes[i], by64Bytes), Load(p + 16 * i));
    }
    __m128i folded = lanes[0];
    for (int i = 1; i < 4; ++i)
        folded = _mm_xor_si128(Fold(folded, by16Bytes), lanes[i]);
    for (; left >= 16; p += 16, left -= 16)
        folded = _mm_xor_si128(Fold(folded, by16Bytes), Load(p));
    std::array<quint8, 16> last{};
    _mm_storeu_si128(reinterpret_cast<__m128i*>(last.data()),
                     _mm_shuffle_epi8(folded, _mm_set_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
                                                           13, 14, 15)));
    return AddWithTables(AddWithTables(0, last.data(), 16), p, left);
}

const bool CarrylessMultiply = HasCarrylessMultiply();

#endif

} // namespace

void Crc32Bzip2::Add(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const quint8*>(bytes.data());
#ifdef FRAGDECK_CARRYLESS_MULTIPLY
    // Below a few lanes the tables are as quick.
    if (CarrylessMultiply && bytes.size() >= 256) {
        register_ = AddWithCarrylessMultiply(register_, p, bytes.size());
        return;
    }
#endif
    register_ = AddWithTables(register_, p, bytes.size());
}

} // namespace platform
