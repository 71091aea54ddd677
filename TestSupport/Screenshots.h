#pragma once

#include <QString>
#include <QtGlobal>

namespace TestSupport {

// The folder tests write pictures into for a person to look at: the one SUITE_SCREENSHOTS
// names, empty when it names none. A test slot that only writes pictures then skips
// (QSKIP(NoScreenshotFolder)); a test that checks a picture still checks it and writes none.
inline QString screenshotFolder()
{
    return qEnvironmentVariable("SUITE_SCREENSHOTS");
}

inline constexpr char NoScreenshotFolder[] = "set SUITE_SCREENSHOTS to a folder to write the pictures";

} // namespace TestSupport
