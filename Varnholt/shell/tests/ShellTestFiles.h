#pragma once

// Small file helpers of the shell's tests.

#include "TestSupport/FileChecks.h"

#include <QByteArray>

namespace ShellTest {

inline QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

using TestSupport::readAll;
using TestSupport::writeAll;

// A file of a test's golden folder, as checked in.
inline QByteArray golden(const char *relativePath)
{
    return readAll(QStringLiteral(SUITE_SOURCE_DIR "/") + QString::fromUtf8(relativePath));
}

} // namespace ShellTest
