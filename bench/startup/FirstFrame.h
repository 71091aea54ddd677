#pragma once

// Ends a start-up probe at its first exposed frame: once the application exists, the first
// expose of a window is let through (the frame painted), then the process prints its
// resident size and leaves at once, without the teardown a user does not wait for.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace Bench {

inline long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

class FirstFrame : public QObject {
public:
    // Watches every window from the moment the application is made.
    static void install() { QCoreApplication::instance()->installEventFilter(new FirstFrame); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !m_seen) {
            m_seen = true;
            QMetaObject::invokeMethod(this, &FirstFrame::end, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static void end()
    {
        std::printf("rss %ld\n", residentKiB());
        std::fflush(stdout);
        _exit(0);
    }
    bool m_seen = false;
};

} // namespace Bench

// In a probe's one source file: the probe ends at its first frame.
inline void benchEndAtFirstFrame()
{
    Bench::FirstFrame::install();
}
#define BENCH_END_AT_FIRST_FRAME() Q_COREAPP_STARTUP_FUNCTION(benchEndAtFirstFrame)
