#include "Varnholt/shell/AppData.h"

#include "Core/BinaryRecord.h"

#include <QFile>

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

bool writeAppDataFile(const QString &path, const AppDataRecord &record)
{
    QFile file(path);
    // ReadWrite neither truncates nor fails on a missing file.
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray bytes = encodeAppData(record);
    const bool written = file.write(bytes) == bytes.size();
    return file.flush() && written;
}
