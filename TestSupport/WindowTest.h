#pragma once

// What the window tests share: controls found by their design names, and a window made and
// loaded under the same conditions for every test function.

#include "Platform/Twips.h"
#include "TestSupport/TestSupport.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>
#include <QWidget>
#include <memory>
#include <optional>

namespace TestSupport {

// The control of `window` with the design name `name` (its object name). A missing control
// ends the test program with the name: a renamed control shows at once.
template <typename T> T *control(const QObject *window, const char *name)
{
    T *child = window->findChild<T *>(QString::fromLatin1(name));
    if (!child)
        qFatal("no control %s", name);
    return child;
}

// A window under test, made afresh for each test function: start() in init(), stop() in
// cleanup(). While it runs: the locale pinned, message boxes scripted (none expected unless
// a test queues answers), and where asked a logical DPI of 96, so twips give whole pixels.
template <typename Window> class WindowUnderTest {
public:
    // `leaveTo`: the control that takes the focus when a test leaves a box (leave()).
    explicit WindowUnderTest(const char *leaveTo) : m_leaveTo(leaveTo) {}

    void start(const QLocale &locale, bool fixedDpi)
    {
        m_fixedDpi = fixedDpi;
        if (fixedDpi)
            Platform::setLogicalDpiForTests(96);
        m_locale = std::make_unique<LocaleGuard>(locale);
        m_boxes = std::make_unique<ScriptedMessageBoxes>();
        m_window = std::make_unique<Window>();
        m_window->Form_Load();
    }

    void stop()
    {
        m_window.reset();
        m_boxes.reset();
        m_locale.reset();
        if (m_fixedDpi)
            Platform::setLogicalDpiForTests(0);
    }

    // Deletes the window before the test ends (the doubles stay in place).
    void destroyWindow() { m_window.reset(); }

    Window &window() const { return *m_window; }
    Window *operator->() const { return m_window.get(); }
    ScriptedMessageBoxes &boxes() const { return *m_boxes; }

    template <typename T> T *control(const char *name) const
    {
        return TestSupport::control<T>(m_window.get(), name);
    }

    // Shows the window and waits until it is the active window, as the user finds it.
    void show()
    {
        m_window->show();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    // Moves the focus from `box` to the window's leave-to control, as Tab would.
    void leave(QLineEdit *box)
    {
        box->setFocus();
        QVERIFY(box->hasFocus());
        control<QWidget>(m_leaveTo)->setFocus(Qt::TabFocusReason);
    }

private:
    const char *m_leaveTo;
    bool m_fixedDpi = false;
    std::unique_ptr<LocaleGuard> m_locale;
    std::unique_ptr<ScriptedMessageBoxes> m_boxes;
    std::unique_ptr<Window> m_window;
};

} // namespace TestSupport
