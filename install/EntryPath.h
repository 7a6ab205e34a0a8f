#pragma once

#include "platform/Result.h"

#include <QString>
#include <QStringView>

// An entry's name as a package gives it, made a relative "/" separated path that stays inside the
// folder it is unpacked into, on Linux and on Windows alike: backslashes are separators, empty and
// "." parts go, a ".." that stays inside is folded. Refused: a name that is absolute or has a
// drive letter (EntryNameAbsolute), a ".." that leads out (EntryNameLeaves), a part Windows takes
// for a device, as "NUL.txt" (EntryNameDevice), a control character, a character Windows forbids
// or a part ending in a dot or blank (EntryNameInvalid), more than MaxEntryNameBytes bytes of UTF-8
// (EntryNameTooLong), and a name of nothing (EntryNameEmpty). The detail is the raw name.
Result<QString> NormaliseEntryName(QStringView raw);
