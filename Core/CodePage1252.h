#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace Core {

// The 8-bit code page of the binary files (Windows-1252): Latin-1 except 0x80-0x9F,
// which carry the typographic characters. Never the process locale.
QString decode1252(QByteArrayView bytes);
// Characters the code page cannot hold become '?'; *lossless (when given) says whether
// any did.
QByteArray encode1252(const QString &text, bool *lossless = nullptr);

} // namespace Core
