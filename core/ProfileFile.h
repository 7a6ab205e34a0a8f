#pragma once

#include "platform/ReplaceFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Profile (INI) files read and written with the observable behaviour of the Windows profile
// functions, but keeping every byte of the file that a write does not change.

// One "key=value" line of a section, as read.
struct ProfileEntry {
    QString key;
    QString value;

    bool operator==(const ProfileEntry&) const = default;
};

// A profile file read once, for as many values as its reader needs.
class ProfileContents {
  public:
    // The file's bytes; none when it is missing or no regular file, which reads as empty.
    static ProfileContents Read(const QString& file);
    // Bytes that are already at hand, such as a file taken out of an installer.
    static ProfileContents FromBytes(const QByteArray& bytes);

    // The value of key in section, cut to 254 characters; nullopt when the section or the key is
    // missing. Section and key names match whatever their letter case.
    std::optional<QString> Value(const QString& section, const QString& key) const;

    // Every value of key in the first section of that name, in file order, each read as Value
    // reads one: keys such as ServerPackages or an installer's File= are lists written as many
    // lines of the same key.
    QStringList Values(const QString& section, const QString& key) const;

    // Every key line of the first section of that name, in file order.
    std::vector<ProfileEntry> Entries(const QString& section) const;

  private:
    std::optional<QByteArray> bytes_;
};

// bytes in Windows-1252, the code page of the game's Western files and of old readmes.
QString DecodeCp1252(QByteArrayView bytes);

// What a read gives back of value once it is written: without the blanks around it or a pair of
// quotes, cut to 254 characters.
QString ValueAsRead(const QString& value);

// One value of file, as ProfileContents::Value.
std::optional<QString> ReadProfileValue(const QString& section, const QString& key,
                                        const QString& file);

// Sets key in section of file to value, creating the file, section or key as needed. The file is
// replaced atomically (platform::ReplaceFile); a failure leaves the old file whole: a file the
// player made read-only is not replaced. Only a value that changes is written. A file that is
// there but cannot be read, or is too large, is left alone (FileNotWritten).
Result<> WriteProfileValue(const QString& section, const QString& key, const QString& value,
                           const QString& file);

// The same for a file that must stay inside folder, as a mod's configuration inside the game
// folder (platform::ChangeFileInside).
Result<> WriteProfileValueInside(const QString& section, const QString& key, const QString& value,
                                 const QString& file, const QString& folder);

// The bytes of a profile file with the line "key=value" added to the first section of that name,
// after the key's last line (keys such as ServerPackages are lists written as many lines of the
// same key: no line of the key is replaced), or after the section's last key when it has none;
// the section is added at the end when missing. The same bytes when a line of the key with that
// value is already there (the caller then has added nothing). Encoding (byte-order mark, UTF-16LE,
// Windows-1252), line breaks and every other byte are kept. nullopt when the line cannot be
// written as such (a line break in it, a "]" in the section, a damaged UTF-16 file).
std::optional<QByteArray> AddProfileLine(const QByteArray& bytes, const QString& section,
                                         const QString& key, const QString& value);

// The bytes with the first line of key with value in the first section of that name taken out,
// as AddProfileLine added it: the header of a section that was the file's last and holds nothing
// else goes with it. The same bytes when there is no such line; nullopt for a damaged UTF-16 file.
std::optional<QByteArray> RemoveProfileLine(const QByteArray& bytes, const QString& section,
                                            const QString& key, const QString& value);
