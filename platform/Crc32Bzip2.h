#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace platform {

// CRC-32/BZIP2: polynomial 0x04C11DB7 fed most significant bit first, register and result
// inverted. Through the processor's carry-less multiplication where it has it (x86-64's
// PCLMULQDQ), else eight bytes at a time through tables: checking an installer of hundreds of
// megabytes otherwise took longer than copying it.
class Crc32Bzip2 {
  public:
    void Add(QByteArrayView bytes);
    quint32 Value() const { return ~register_; }

  private:
    quint32 register_ = 0xFFFFFFFFu;
};

} // namespace platform
