#pragma once

// What the code under test writes to standard error, for tests of what a program reports
// there.

#include <QByteArray>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace TestSupport {

// What the code under test writes to standard error while this lives (file descriptor 2,
// redirected into a temporary file).
class StandardErrorCapture {
    Q_DISABLE_COPY_MOVE(StandardErrorCapture)

public:
    StandardErrorCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(2);
        ::dup2(m_file.handle(), 2);
    }
    ~StandardErrorCapture() { restore(); }
    // Ends the capture and gives what was written.
    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, 2);
        ::close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

} // namespace TestSupport
