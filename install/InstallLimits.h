#pragma once

#include <QtGlobal>

// Bounds on what one install may unpack, checked as bytes arrive rather than as an archive
// declares them: archives come from the internet, and a bomb must stop at the bound.
inline constexpr qint64 MaxUnpackedBytes = qint64(8) << 30;
inline constexpr int MaxEntries = 200'000;
inline constexpr int MaxEntryNameBytes = 1'024;
