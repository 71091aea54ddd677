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

} // namespace ShellTest
