#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>

// The settings record: a few user choices and counters kept between runs. 16-bit Booleans
// hold -1 (True) or 0 (False); the start-up takes any non-zero value as True.
struct AppDataRecord {
    std::int16_t ShowTipsOnStartup = 0;
    std::int16_t HangUpWhenFinished = 0;
    std::int16_t AutoDialNextTime = 0;
    QString DialUpConnectionName;
    std::int16_t HasRunBefore = 0;
    std::int16_t TipViewCount = 0;

    bool operator==(const AppDataRecord &) const = default;
};

// The settings file's name, in the program folder. Binary despite its name.
inline const QString DefaultSettingsFileName = QStringLiteral("QVINI.ini");

// The most bytes a record can take: three 16-bit fields, the name's count and up to 65535
// name bytes, two more 16-bit fields. Bytes beyond a record are never looked at.
constexpr qsizetype MaxAppDataRecordSize = 12 + 0xFFFF;

// The largest settings file a write replaces: the program never writes past
// MaxAppDataRecordSize, so a bigger file is not the program's, and a write, which keeps
// what follows the record, leaves it as it is.
constexpr qint64 MaxSettingsFileSize = 1024 * 1024;

// The record as stored: little-endian, packed in field order, the name as its 16-bit byte
// count followed by its bytes in code page 1252, no terminator, no padding.
QByteArray encodeAppData(const AppDataRecord &record);

// Reads a record from the first byte. A field the bytes do not reach is 0 (the name
// empty); a name whose count runs past the end takes the bytes that are there. Bytes after
// the record are ignored.
AppDataRecord decodeAppData(QByteArrayView bytes);

// Reads the settings file, also through a link to a regular file; a missing file is created
// empty (and reads as all zero). Only a record's length is read, however big the file.
// nullopt when the file can neither be read nor created, and for a pipe or folder in its
// place (or behind a link), which is never read.
std::optional<AppDataRecord> readAppDataFile(const QString &path);

// Writes the record over the start of the file, creating it when missing. The file is not
// shortened: bytes after a shorter record stay and are ignored by the next read. A file over
// MaxSettingsFileSize is left as it is (false). The file is replaced whole (a link in its place becomes
// a file holding what was read through it and the record; its target is left as it is). Returns
// false when the file could not be written. A file marked read-only (no owner write
// permission), or one this user may not write, stays as it is, whatever the user's rights.
bool writeAppDataFile(const QString &path, const AppDataRecord &record);
