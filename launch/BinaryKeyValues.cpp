/*
 * Reads and writes Steam's binary key-value bytes. A Reader walks the bytes once with a single
 * cursor. It recurses into each map, keeps one field count across every depth, and records why it
 * refused. ReadKeyValues checks the size first and then requires the top list's closing 0x08 to be
 * the last byte. Write lays the fields out the same way, so reading its output gives back the same
 * fields. The non-const FindField reuses the const search.
 */
#include "launch/BinaryKeyValues.h"

#include <QtEndian>
#include <optional>
#include <utility>

namespace {

constexpr char EndByte = 0x08;

// Reads fields up to their closing 0x08, depth maps deep.
class Reader {
  public:
    explicit Reader(const QByteArray& bytes) : bytes_(bytes) {}

    // nullopt with why_ set when the bytes are refused.
    std::optional<std::vector<KeyValue>> Fields(int depth) {
        // The top list is depth 0, so sixteen maps nested inside one another are read and a
        // seventeenth is refused.
        if (depth > MaxKeyValueDepth)
            return Refuse(Reason::ShortcutsFileTooDeep);
        std::vector<KeyValue> fields;
        for (;;) {
            if (at_ >= bytes_.size())
                return Refuse(Reason::ShortcutsFileCutShort);
            // A 0x08 where a type byte is expected closes this list, even a list with no fields.
            const char type = bytes_[at_++];
            if (type == EndByte)
                return fields;
            // count_ is shared by every nested call, so MaxKeyValueFields limits the whole file,
            // not each map.
            if (++count_ > MaxKeyValueFields)
                return Refuse(Reason::ShortcutsFileTooLarge);
            KeyValue field;
            // Every type's key is read before the switch, so an unknown type byte is refused only
            // once its key's NUL is found.
            const std::optional<QByteArray> key = Text();
            if (!key)
                return std::nullopt;
            field.key = *key;
            switch (type) {
            case char(KeyValue::Type::Map): {
                std::optional<std::vector<KeyValue>> inner = Fields(depth + 1);
                if (!inner)
                    return std::nullopt;
                field.type = KeyValue::Type::Map;
                field.fields = std::move(*inner);
                break;
            }
            case char(KeyValue::Type::String): {
                const std::optional<QByteArray> text = Text();
                if (!text)
                    return std::nullopt;
                field.type = KeyValue::Type::String;
                field.text = *text;
                break;
            }
            case char(KeyValue::Type::Int32):
                // This compares the bytes left with four rather than adding to at_. For example,
                // with 3 bytes left the file is cut short.
                if (bytes_.size() - at_ < 4)
                    return Refuse(Reason::ShortcutsFileCutShort);
                field.type = KeyValue::Type::Int32;
                field.number = qFromLittleEndian<qint32>(bytes_.constData() + at_);
                at_ += 4;
                break;
            default:
                return Refuse(Reason::ShortcutsFileUnknown);
            }
            fields.push_back(std::move(field));
        }
    }

    bool AtEnd() const { return at_ == bytes_.size(); }
    Reason Why() const { return why_; }

  private:
    // A text up to its NUL, which is passed.
    std::optional<QByteArray> Text() {
        // A missing NUL means the bytes end inside this text.
        const qsizetype end = bytes_.indexOf('\0', at_);
        if (end < 0)
            return Refuse(Reason::ShortcutsFileCutShort);
        QByteArray text = bytes_.sliced(at_, end - at_);
        at_ = end + 1;
        return text;
    }

    std::nullopt_t Refuse(Reason why) {
        why_ = why;
        return std::nullopt;
    }

    const QByteArray& bytes_;
    qsizetype at_ = 0;
    int count_ = 0;
    Reason why_ = Reason::ShortcutsFileUnknown;
};

// The fields are appended in their vector order, so a map's fields keep the order they were read
// in.
void Write(const std::vector<KeyValue>& fields, QByteArray& out) {
    for (const KeyValue& field : fields) {
        out += char(field.type);
        out += field.key;
        out += '\0';
        switch (field.type) {
        case KeyValue::Type::Map:
            Write(field.fields, out);
            break;
        case KeyValue::Type::String:
            out += field.text;
            out += '\0';
            break;
        case KeyValue::Type::Int32: {
            char number[4];
            qToLittleEndian<qint32>(field.number, number);
            out.append(number, 4);
            break;
        }
        }
    }
    // Every list is closed, the top one too, matching what Reader::Fields expects.
    out += EndByte;
}

} // namespace

Result<std::vector<KeyValue>> ReadKeyValues(const QByteArray& bytes, const QString& fileName) {
    if (bytes.size() > MaxKeyValueFileSize)
        return Failure{Reason::ShortcutsFileTooLarge, fileName};
    Reader reader(bytes);
    std::optional<std::vector<KeyValue>> fields = reader.Fields(0);
    if (!fields)
        return Failure{reader.Why(), fileName};
    // The Reader stops at the top list's 0x08, so any byte after it is refused.
    if (!reader.AtEnd())
        return Failure{Reason::ShortcutsFileUnknown, fileName};
    return std::move(*fields);
}

QByteArray WriteKeyValues(const std::vector<KeyValue>& fields) {
    QByteArray out;
    Write(fields, out);
    return out;
}

const KeyValue* FindField(const std::vector<KeyValue>& fields, const QByteArray& key) {
    for (const KeyValue& field : fields)
        if (field.key.compare(key, Qt::CaseInsensitive) == 0)
            return &field;
    return nullptr;
}

KeyValue* FindField(std::vector<KeyValue>& fields, const QByteArray& key) {
    // The pointer returned points into fields, which is not const here, so the caller may change
    // the field through it.
    return const_cast<KeyValue*>(FindField(std::as_const(fields), key));
}
