#pragma once

// Ends a start-up probe at its first exposed frame: once the application exists, the first
// expose of a window is let through (the frame painted), then the process prints its
// resident size and leaves at once, without the teardown a user does not wait for.
// Asked (never in a measured run), it first tells what the frame shows: BENCH_COUNT_WIDGETS
// prints the number of visible widgets, BENCH_LIST_WIDGETS one line for each (kind, name,
// place in the window, face, text), BENCH_GRAB=<file> saves a picture of the window.

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QWidget>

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

// The widgets a user sees: shown, with every parent shown, in a shown window.
inline QList<QWidget *> visibleWidgets()
{
    QList<QWidget *> shown;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        for (QWidget *widget : window->findChildren<QWidget *>()) {
            if (widget->isVisible())
                shown.append(widget);
        }
    }
    return shown;
}

inline QString shownText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->pixmap().isNull() ? label->text() : QStringLiteral("[picture]");
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *group = qobject_cast<const QGroupBox *>(widget))
        return group->title();
    if (const auto *text = qobject_cast<const QPlainTextEdit *>(widget))
        return text->toPlainText();
    return {};
}

inline void describeFrame()
{
    // A measured run asks for nothing and pays for nothing here.
    const bool list = qEnvironmentVariableIsSet("BENCH_LIST_WIDGETS");
    if (!list && !qEnvironmentVariableIsSet("BENCH_COUNT_WIDGETS") &&
        !qEnvironmentVariableIsSet("BENCH_GRAB"))
        return;
    const QList<QWidget *> shown = visibleWidgets();
    if (list) {
        for (const QWidget *widget : shown) {
            const QRect place(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
            const QFont font = widget->font();
            std::printf("%s|%s|%d,%d %dx%d|%s %.2f%s%s|%s\n", widget->metaObject()->className(),
                        qPrintable(widget->objectName()), place.x(), place.y(), place.width(), place.height(),
                        qPrintable(font.family()), font.pointSizeF(), font.bold() ? " bold" : "",
                        font.underline() ? " underlined" : "",
                        qPrintable(shownText(widget).replace(u'\n', u'/')));
        }
    }
    if (qEnvironmentVariableIsSet("BENCH_COUNT_WIDGETS"))
        std::printf("widgets %lld\n", static_cast<long long>(shown.size()));
    if (const QString file = qEnvironmentVariable("BENCH_GRAB"); !file.isEmpty()) {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                window->grab().save(file);
        }
    }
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
        describeFrame();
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
