#include "Varnholt/shell/core/AppData.h"

#include "Core/BinaryRecord.h"
#include "Core/FileAccess.h"
#include "Varnholt/shell/core/ProgramFiles.h"

QByteArray encodeAppData(const AppDataRecord &record)
{
    Core::RecordWriter writer;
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
    Core::RecordReader reader(bytes);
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
    const Core::FileReadResult read =
        readProgramFile(path, MaxAppDataRecordSize, Core::OverLimit::ReadPrefix);
    if (read)
        return decodeAppData(read.data);
    // A missing file is created empty; a pipe or folder in its place is not read.
    if (read.error == Core::FileError::Missing && Core::createEmptyFile(path))
        return AppDataRecord{};
    return std::nullopt;
}

bool writeAppDataFile(const QString &path, const AppDataRecord &record)
{
    QByteArray bytes = encodeAppData(record);
    // The file is never shortened: what a longer record left after this one stays. The file
    // is replaced whole, so a link in its place is replaced rather than written through.
    const Core::FileReadResult old = readProgramFile(path, MaxSettingsFileSize);
    // A file too big to read whole would lose its tail: left as it is, as a read-only one.
    if (old.error == Core::FileError::TooBig)
        return false;
    if (old && old.data.size() > bytes.size())
        bytes += old.data.mid(bytes.size());
    return Core::replaceFile(path, bytes).ok();
}
