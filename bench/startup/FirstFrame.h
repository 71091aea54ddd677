#pragma once

// Ends a start-up probe at its window's first exposed frame: prints the process's resident
// size and leaves at once, without the teardown a user does not wait for.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QWidget>
#include <QWindow>

#include <array>
#include <type_traits>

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
    // After show(): the expose is handled (the frame painted) before the queued end runs.
    explicit FirstFrame(QWidget &window)
    {
        window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose)
            QMetaObject::invokeMethod(this, &FirstFrame::end, Qt::QueuedConnection);
        return false;
    }

private:
    static void end()
    {
        std::printf("rss %ld\n", residentKiB());
        std::fflush(stdout);
        _exit(0);
    }
};

} // namespace Bench
