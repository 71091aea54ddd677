/*
 * Tests LeaveCheck, which checks a box when the user leaves it and, on rejection, shows one
 * message and puts the user back in the box. CheckWindow nests two Tabrill strips, so boxes sit on
 * shown, hidden and nested pages. Each test builds its own window, and the scripted message boxes
 * made in init record every message shown. The tests leave by keys, by clicks on boxes and by
 * clicks on tabs, lose focus without the user leaving, and ask whether disabled boxes and tabs cut
 * a box off.
 */
#include "Common/LeaveCheck.h"
#include "Common/Tabrill.h"
#include "TestSupport/FocusMoves.h"
#include "TestSupport/TestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using TestSupport::FocusMove;
using TestSupport::LeaveBy;

namespace {

// The message every checked box shows on rejection; the recorded texts are compared with it.
const QString NotANumber = QStringLiteral("Please enter a number.");

// A window as the programs build them: a tab strip whose first page holds two checked boxes
// and whose second holds a plain box and, on a strip of its own, a checked box; beside the
// strip a plain box. A checked box takes a number and rejects anything else.
class CheckWindow : public QWidget {
public:
    // selectText goes to every checked box's rejection; the rows with true expect the text
    // selected after the message.
    explicit CheckWindow(bool selectText)
    {
        auto *layout = new QVBoxLayout(this);
        outer = new Tabrill(this);
        outer->setObjectName(QStringLiteral("outer"));
        layout->addWidget(outer);
        auto *first = new QWidget;
        auto *firstLayout = new QVBoxLayout(first);
        firstLayout->addWidget(checkedBox(QStringLiteral("txtA"), selectText));
        firstLayout->addWidget(checkedBox(QStringLiteral("txtB"), selectText));
        outer->addTab(first, QStringLiteral("First"));
        auto *second = new QWidget;
        auto *secondLayout = new QVBoxLayout(second);
        secondLayout->addWidget(plainBox(QStringLiteral("txtC")));
        // The inner strip is a child of the second page, so txtD is reached only through outer tab
        // 1 and then inner tab 0.
        inner = new Tabrill(second);
        inner->setObjectName(QStringLiteral("inner"));
        inner->addTab(checkedBox(QStringLiteral("txtD"), selectText), QStringLiteral("Inner"));
        inner->addTab(new QWidget, QStringLiteral("Other"));
        secondLayout->addWidget(inner);
        outer->addTab(second, QStringLiteral("Second"));
        layout->addWidget(plainBox(QStringLiteral("txtOut")));
        resize(400, 300);
    }

    QLineEdit *box(const QString &name) const { return findChild<QLineEdit *>(name); }

    Tabrill *outer;
    Tabrill *inner;

private:
    static QLineEdit *plainBox(const QString &name)
    {
        auto *box = new QLineEdit;
        box->setObjectName(name);
        return box;
    }
    static QLineEdit *checkedBox(const QString &name, bool selectText)
    {
        QLineEdit *box = plainBox(name);
        // The check reads the whole text as a number: "12.5" passes, while "abc" or "xyz" is
        // rejected.
        LeaveCheck::install(box, [box, selectText] {
            bool number = false;
            box->text().toDouble(&number);
            return LeaveCheck::unless(number, {NotANumber, QStringLiteral("Error"),
                                               Platform::MsgIcon::Information, selectText, true});
        });
        return box;
    }
};

} // namespace

class LeaveCheckTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void rejectedEntryShowsOneMessageAndTheUserIsBackInTheBox_data();
    void rejectedEntryShowsOneMessageAndTheUserIsBackInTheBox();
    void noCheckWhereTheUserDidNotLeaveForTheWindow_data();
    void noCheckWhereTheUserDidNotLeaveForTheWindow();
    void reach_data();
    void reach();

private:
    void showWindow(bool selectText);

    std::unique_ptr<TestSupport::ScriptedMessageBoxes> m_boxes;
    std::unique_ptr<CheckWindow> m_window;
};

// New scripted message boxes before every test function, so each test sees only its own messages.
void LeaveCheckTest::init()
{
    m_boxes = std::make_unique<TestSupport::ScriptedMessageBoxes>();
}

void LeaveCheckTest::cleanup()
{
    // Checks are removed before the window is destroyed, and the window goes before the scripted
    // boxes, so those are still in place while it is torn down.
    if (m_window)
        LeaveCheck::uninstallAll(m_window.get());
    m_window.reset();
    m_boxes.reset();
}

void LeaveCheckTest::showWindow(bool selectText)
{
    m_window = std::make_unique<CheckWindow>(selectText);
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void LeaveCheckTest::rejectedEntryShowsOneMessageAndTheUserIsBackInTheBox_data()
{
    QTest::addColumn<LeaveBy>("leave");
    QTest::addColumn<QString>("otherText"); // in txtB before: an entry its own check rejects
    QTest::addColumn<bool>("selectText");

    // Each LeaveBy gives the box left, how focus moves, the box clicked for ClickBox, and the tab
    // clicked for ClickTab, -1 where no tab is clicked.
    QTest::newRow("Tab") << LeaveBy{"txtA", FocusMove::Tab, {}, -1} << QString() << false;
    QTest::newRow("Shift+Tab") << LeaveBy{"txtA", FocusMove::BackTab, {}, -1} << QString() << false;
    QTest::newRow("click on a box beside the strip")
        << LeaveBy{"txtA", FocusMove::ClickBox, "txtOut", -1} << QString() << false;
    // The focus the rejection moves back starts no check of the box it leaves.
    QTest::newRow("click on a box whose entry is wrong too")
        << LeaveBy{"txtA", FocusMove::ClickBox, "txtB", -1} << QStringLiteral("xyz") << false;
    // Clicking outer tab 1 hides the page holding txtA, yet the user must still end up back in
    // txtA.
    QTest::newRow("click on another tab, which hides the box")
        << LeaveBy{"txtA", FocusMove::ClickTab, {}, 1} << QString() << false;
    QTest::newRow("Tab, the text selected after the message")
        << LeaveBy{"txtA", FocusMove::Tab, {}, -1} << QString() << true;
    // txtD sits on inner tab 0 of outer tab 1; clicking outer tab 0 hides the page holding the
    // whole inner strip.
    QTest::newRow("box on a page of a page, another outer tab clicked")
        << LeaveBy{"txtD", FocusMove::ClickTab, {}, 0} << QString() << true;
}

void LeaveCheckTest::rejectedEntryShowsOneMessageAndTheUserIsBackInTheBox()
{
    QFETCH(LeaveBy, leave);
    QFETCH(QString, otherText);
    QFETCH(bool, selectText);
    showWindow(selectText);
    // The window opens on outer tab 0, so txtD's page is shown first before the user can leave it.
    if (leave.box == QLatin1String("txtD"))
        m_window->outer->setActiveTab(1);
    m_window->box(QStringLiteral("txtB"))->setText(otherText);

    // The helper is given the scripted boxes and whether the text should end selected, and runs
    // the leave, the rejection and the return.
    QCOMPARE(TestSupport::leaveRejectedEntry(m_window.get(), leave, *m_boxes, selectText), QString());
    // Exactly one message: a second check, of txtA again or of txtB as focus returns from it,
    // would add another entry.
    QCOMPARE(m_boxes->texts(), QStringList{NotANumber});
    QCOMPARE(m_boxes->shown().constFirst().title, QStringLiteral("Error"));
}

void LeaveCheckTest::noCheckWhereTheUserDidNotLeaveForTheWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the box is disabled") << QStringLiteral("disable");
    QTest::newRow("the window is hidden") << QStringLiteral("hide");
}

void LeaveCheckTest::noCheckWhereTheUserDidNotLeaveForTheWindow()
{
    QFETCH(QString, how);
    showWindow(false);
    QLineEdit *box = m_window->box(QStringLiteral("txtA"));
    // The click gives txtA the focus, and "abc", which its check rejects, is typed in.
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClicks(box, QStringLiteral("abc"));
    QCOMPARE(QApplication::focusWidget(), box);

    if (how == QLatin1String("disable"))
        box->setEnabled(false);
    else
        m_window->hide();
    // Focus changes and whatever they queue are let through before the results are read, so a
    // check run late would still show in the texts.
    for (int round = 0; round < 3; ++round)
        QCoreApplication::processEvents();

    QVERIFY(!box->hasFocus());
    QCOMPARE(m_boxes->texts(), QStringList());
    QCOMPARE(box->text(), QStringLiteral("abc"));
}

void LeaveCheckTest::reach_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("disabled"); // what is disabled first
    QTest::addColumn<bool>("reachable");

    QTest::newRow("enabled box on the shown tab") << "txtA"
                                                  << "" << true;
    QTest::newRow("enabled box on a tab not shown") << "txtC"
                                                    << "" << true;
    QTest::newRow("box beside the strip") << "txtOut"
                                          << "" << true;
    QTest::newRow("disabled box") << "txtA"
                                  << "box" << false;
    QTest::newRow("box on a disabled tab") << "txtA"
                                           << "outer tab 0" << false;
    QTest::newRow("box on another tab than the disabled one") << "txtC"
                                                              << "outer tab 0" << true;
    // Reach passes through every strip above a box: a disabled outer tab 1 cuts off txtD below it,
    // and a disabled inner tab 0 cuts off txtD but not txtC beside the inner strip.
    QTest::newRow("box on a page of a disabled tab's page") << "txtD"
                                                            << "outer tab 1" << false;
    QTest::newRow("box on a disabled tab of a page") << "txtD"
                                                     << "inner tab 0" << false;
    QTest::newRow("box on the page holding a disabled tab") << "txtC"
                                                            << "inner tab 0" << true;
}

void LeaveCheckTest::reach()
{
    QFETCH(QString, box);
    QFETCH(QString, disabled);
    QFETCH(bool, reachable);
    // isReachable is asked about a window that is never shown.
    m_window = std::make_unique<CheckWindow>(false);
    QLineEdit *target = m_window->box(box);
    if (disabled == QLatin1String("box"))
        target->setEnabled(false);
    else if (disabled.startsWith(QLatin1String("outer tab ")))
        m_window->outer->setTabEnabled(disabled.back().digitValue(), false);
    else if (disabled.startsWith(QLatin1String("inner tab ")))
        m_window->inner->setTabEnabled(disabled.back().digitValue(), false);

    QCOMPARE(LeaveCheck::isReachable(target), reachable);
}

QTEST_MAIN(LeaveCheckTest)
#include "tst_LeaveCheck.moc"
