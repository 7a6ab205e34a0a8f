#pragma once

#include "platform/Result.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Steam's binary key-value files (shortcuts.vdf): a list of fields, each a type byte, its key
// ending in NUL, then its value: 0x00 a map (fields up to a 0x08), 0x01 a string ending in NUL,
// 0x02 a 32-bit little-endian integer. A list ends with 0x08, the file's own too. Keys and strings
// stay bytes as read, so that writing a file read gives back the same bytes.
struct KeyValue {
    enum class Type : char { Map = 0x00, String = 0x01, Int32 = 0x02 };

    Type type = Type::String;
    QByteArray key;
    QByteArray text;              // a String's, without its NUL
    qint32 number = 0;            // an Int32's
    std::vector<KeyValue> fields; // a Map's, in the file's order

    bool operator==(const KeyValue&) const = default;
};

// Far above what Steam writes (a few hundred bytes a shortcut), and little enough to read at once.
inline constexpr qint64 MaxKeyValueFileSize = 16 * 1024 * 1024;
// Steam's shortcuts nest three deep (shortcuts, a shortcut, its tags).
inline constexpr int MaxKeyValueDepth = 16;
// Over thousands of shortcuts of twenty fields each.
inline constexpr int MaxKeyValueFields = 200'000;

// The top-level fields of bytes. Fails, naming fileName, when bytes end inside a field or before
// the closing 0x08 (ShortcutsFileCutShort), hold another type or bytes after the end
// (ShortcutsFileUnknown), nest maps deeper than MaxKeyValueDepth (ShortcutsFileTooDeep), or are
// larger than MaxKeyValueFileSize or hold more than MaxKeyValueFields fields
// (ShortcutsFileTooLarge).
Result<std::vector<KeyValue>> ReadKeyValues(const QByteArray& bytes, const QString& fileName);

// The bytes of fields as a file; ReadKeyValues reads them back as they are.
QByteArray WriteKeyValues(const std::vector<KeyValue>& fields);

// The first field of fields whose key is key, whatever its letter case (Steam's older files
// write "appname" and "exe"); nullptr for none.
const KeyValue* FindField(const std::vector<KeyValue>& fields, const QByteArray& key);
KeyValue* FindField(std::vector<KeyValue>& fields, const QByteArray& key);
