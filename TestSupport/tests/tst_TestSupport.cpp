#include "TestSupport/TestSupport.h"

#include <QTest>

using namespace TestSupport;

class TestTestSupport : public QObject {
    Q_OBJECT

private slots:
    void failOnMessageBoxIsInstalledAtStart();
    void unexpectedBoxFailsTheTest_data();
    void unexpectedBoxFailsTheTest();
    void scriptedBoxesRestoreWhatTheyReplaced();
    void recordingShellRestoresWhatItReplaced();
};

void TestTestSupport::failOnMessageBoxIsInstalledAtStart()
{
    QCOMPARE(Platform::installedMessageBoxes(), &defaultMessageBoxes());
    QCOMPARE(&Platform::messageBoxes(), &defaultMessageBoxes());
}

void TestTestSupport::unexpectedBoxFailsTheTest_data()
{
    QTest::addColumn<Platform::MsgButtons>("buttons");
    QTest::addColumn<Platform::MsgResult>("answer");
    // Answered as the real box's Esc: its last button.
    QTest::newRow("OK") << Platform::MsgButtons::Ok << Platform::MsgResult::Ok;
    QTest::newRow("OK, Cancel") << Platform::MsgButtons::OkCancel << Platform::MsgResult::Cancel;
    QTest::newRow("Yes, No") << Platform::MsgButtons::YesNo << Platform::MsgResult::No;
    QTest::newRow("Yes, No, Cancel") << Platform::MsgButtons::YesNoCancel << Platform::MsgResult::Cancel;
    QTest::newRow("Retry, Cancel") << Platform::MsgButtons::RetryCancel << Platform::MsgResult::Cancel;
    QTest::newRow("Abort, Retry, Ignore")
        << Platform::MsgButtons::AbortRetryIgnore << Platform::MsgResult::Ignore;
}

void TestTestSupport::unexpectedBoxFailsTheTest()
{
    QFETCH(Platform::MsgButtons, buttons);
    QFETCH(Platform::MsgResult, answer);
    const int before = defaultMessageBoxes().count();
    QEXPECT_FAIL("", "a box nobody expected fails the running test", Continue);
    const auto result = Platform::showMessage(nullptr, QStringLiteral("Overflow 6"), buttons);
    QCOMPARE(defaultMessageBoxes().count(), before + 1);
    QCOMPARE(result, answer);
}

void TestTestSupport::scriptedBoxesRestoreWhatTheyReplaced()
{
    {
        ScriptedMessageBoxes outer;
        QCOMPARE(&Platform::messageBoxes(), static_cast<Platform::MessageBoxes *>(&outer));
        {
            ScriptedMessageBoxes inner;
            Platform::showMessage(nullptr, QStringLiteral("inner"));
            QCOMPARE(inner.texts(), QStringList{QStringLiteral("inner")});
        }
        QCOMPARE(&Platform::messageBoxes(), static_cast<Platform::MessageBoxes *>(&outer));
        Platform::showMessage(nullptr, QStringLiteral("outer"));
        QCOMPARE(outer.texts(), QStringList{QStringLiteral("outer")});
    }
    // Back to the fail-fast double, never to the real modal boxes.
    QCOMPARE(Platform::installedMessageBoxes(), &defaultMessageBoxes());
}

void TestTestSupport::recordingShellRestoresWhatItReplaced()
{
    QCOMPARE(Platform::installedShell(), nullptr);
    {
        RecordingShell outer;
        {
            RecordingShell inner;
            Platform::shell().openDocument(nullptr, QStringLiteral("help/Help.htm"));
            QCOMPARE(inner.opened.size(), 1);
        }
        QCOMPARE(Platform::installedShell(), static_cast<Platform::Shell *>(&outer));
        QVERIFY(outer.opened.isEmpty());
    }
    QCOMPARE(Platform::installedShell(), nullptr);
}

QTEST_GUILESS_MAIN(TestTestSupport)
#include "tst_TestSupport.moc"
