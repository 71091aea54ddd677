/*
 * Tests the test support itself. It checks that the fail-fast box double is in place before the
 * first slot runs, and that it fails the running test and answers with the last button. It also
 * checks that scripted boxes and the recording shell nest and restore what they replaced, and that
 * tables print their bounds and their filled cells.
 */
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
    void tablesPrintTheirFilledCells_data();
    void tablesPrintTheirFilledCells();
};

void TestTestSupport::failOnMessageBoxIsInstalledAtStart()
{
    // Both the pointer that was installed and the object messageBoxes() gives must be the startup
    // double.
    QCOMPARE(Platform::installedMessageBoxes(), &defaultMessageBoxes());
    QCOMPARE(&Platform::messageBoxes(), &defaultMessageBoxes());
}

void TestTestSupport::unexpectedBoxFailsTheTest_data()
{
    QTest::addColumn<Platform::MsgButtons>("buttons");
    QTest::addColumn<Platform::MsgResult>("answer");
    // Answered as the real box's Esc: its last button.
    QTest::newRow("OK") << Platform::MsgButtons::Ok << Platform::MsgResult::Ok;
    // Each row pairs a button set with the last button in it.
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
    // Read first: the shared double's count includes every box shown earlier in the run.
    const int before = defaultMessageBoxes().count();
    // With Continue, the failure that show() raises is marked as expected, and the slot goes on to
    // compare the count and the answer.
    QEXPECT_FAIL("", "a box nobody expected fails the running test", Continue);
    const auto result = Platform::showMessage(nullptr, QStringLiteral("Overflow 6"), buttons);
    QCOMPARE(defaultMessageBoxes().count(), before + 1);
    QCOMPARE(result, answer);
}

void TestTestSupport::scriptedBoxesRestoreWhatTheyReplaced()
{
    {
        ScriptedMessageBoxes outer;
        // Constructing outer installs it at once; no call is needed.
        QCOMPARE(&Platform::messageBoxes(), static_cast<Platform::MessageBoxes *>(&outer));
        {
            // Inner takes the boxes from outer and hands them back when it goes out of scope; each
            // records only the boxes shown while it was installed.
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
    // At startup no shell double is installed, unlike the boxes, so the outermost restore must
    // give nullptr again.
    QCOMPARE(Platform::installedShell(), nullptr);
    {
        RecordingShell outer;
        {
            RecordingShell inner;
            Platform::shell().openDocument(nullptr, QStringLiteral("help/Help.htm"));
            QCOMPARE(inner.opened.size(), 1);
        }
        QCOMPARE(Platform::installedShell(), static_cast<Platform::Shell *>(&outer));
        // The document went to inner only, so outer's list stays empty.
        QVERIFY(outer.opened.isEmpty());
    }
    QCOMPARE(Platform::installedShell(), nullptr);
}

void TestTestSupport::tablesPrintTheirFilledCells_data()
{
    QTest::addColumn<VariantTable>("table");
    QTest::addColumn<QString>("expected");

    // A table with no valid cells prints its bounds and "all Empty", however large it is.
    QTest::newRow("empty") << VariantTable(240, 3) << "240 x 3, all Empty";
    VariantTable chart(2, 3);
    // The leading space shows why strings are quoted; the number cells print without quotes.
    chart.setCell(1, 1, QStringLiteral(" 2004"));
    chart.setCell(1, 2, 400000.5);
    chart.setCell(2, 3, 7);
    QTest::newRow("labels quoted, Empty left out")
        << chart << R"(2 x 3, 3 filled: (1,1)=" 2004" (1,2)=400000.5 (2,3)=7)";
    VariantTable full(4, 4);
    for (int row = 1; row <= 4; ++row)
        for (int column = 1; column <= 4; ++column)
            full.setCell(row, column, row * 10 + column);
    // Sixteen cells are counted and twelve are shown, row by row, before the " ...".
    QTest::newRow("the first twelve of many")
        << full
        << "4 x 4, 16 filled: (1,1)=11 (1,2)=12 (1,3)=13 (1,4)=14 (2,1)=21 (2,2)=22 (2,3)=23 (2,4)=24 "
           "(3,1)=31 (3,2)=32 (3,3)=33 (3,4)=34 ...";
}

void TestTestSupport::tablesPrintTheirFilledCells()
{
    QFETCH(VariantTable, table);
    QFETCH(QString, expected);
    char *text = toString(table);
    const QString printed = QString::fromUtf8(text);
    // qstrdup allocates with new[], so the buffer is freed with delete[].
    delete[] text;
    QCOMPARE(printed, expected);
}

QTEST_GUILESS_MAIN(TestTestSupport)
#include "tst_TestSupport.moc"
