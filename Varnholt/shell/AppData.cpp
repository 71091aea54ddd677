#include "Varnholt/shell/AppData.h"

#include "Core/BinaryRecord.h"

#include <QFile>
#include <QFileInfo>

QByteArray encodeAppData(const AppDataRecord &record)
{
    Platform::RecordWriter writer;
    writer.writeInt16(record.ShowTipsOnStartup);
    writer.writeInt16(record.HangUpWhenFinished);
    writer.writeInt16(record.AutoDialNextTime);
    writer.writeString16(record.DialUpConnectionName);
    writer.writeInt16(record.HasRunBefore);
    writer.writeInt16(record.TipViewCount);
    return writer.data();
}

AppDataRecord decodeAppData(QByteArrayView bytes)
{
    Platform::RecordReader reader(bytes);
    AppDataRecord record;
    record.ShowTipsOnStartup = reader.readInt16().value_or(0);
    record.HangUpWhenFinished = reader.readInt16().value_or(0);
    record.AutoDialNextTime = reader.readInt16().value_or(0);
    record.DialUpConnectionName = reader.readString16Lenient().value_or(QString());
    record.HasRunBefore = reader.readInt16().value_or(0);
    record.TipViewCount = reader.readInt16().value_or(0);
    return record;
}

std::optional<AppDataRecord> readAppDataFile(const QString &path)
{
    QFile file(path);
    // An existing file is only read, so a read-only one is read all the same; a missing
    // one is created empty.
    const QIODevice::OpenMode mode = file.exists() ? QIODevice::ReadOnly : QIODevice::ReadWrite;
    if (!file.open(mode))
        return std::nullopt;
    const QByteArray bytes = file.read(MaxAppDataRecordSize);
    return decodeAppData(bytes);
}

bool writeAppDataDevice(QIODevice &device, const AppDataRecord &record)
{
    const QByteArray bytes = encodeAppData(record);
    return device.write(bytes) == bytes.size();
}

bool writeAppDataFile(const QString &path, const AppDataRecord &record)
{
    // A file marked read-only is left as it is, also for a user whose rights would let the
    // system write it anyway (root): the mark is the user's wish, as on the desktop.
    const QFileInfo info(path);
    constexpr QFile::Permissions AnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    if (info.exists() && !(info.permissions() & AnyWrite))
        return false;
    QFile file(path);
    // ReadWrite neither truncates nor fails on a missing file.
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const bool written = writeAppDataDevice(file, record);
    return file.flush() && written;
}
