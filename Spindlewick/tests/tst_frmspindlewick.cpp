/*
 * Drives the Spindlewick window as a user would, through WindowUnderTest: init starts it under a
 * US English locale, cleanup stops it, and controls are found by object name. choose emits the
 * chooser's activated signal, a click on cmdCalc runs a solve, leave takes focus out of a box to
 * run its leave check, and boxes() lists the message requests the window made. The tests cover the
 * start state, the design texts and what choosing an entry does to boxes and captions. They also
 * cover solves and failed solves, text typed into the chooser, and the leave checks.
 */
#include "Spindlewick/window/frmSpindlewick.h"

#include "Common/AdvButton.h"
#include "Platform/Twips.h"
#include "TestSupport/FocusMoves.h"
#include "TestSupport/Screenshots.h"
#include "TestSupport/TestSupport.h"
#include "TestSupport/WindowTest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace {
// The text a refused leave check must show, compared exactly.
const QString Incorrect =
    QStringLiteral("The value you have entered is incorrect, please enter a new value.");

// The first and last columns of dark (text) pixels in a band of the window's picture.
std::pair<int, int> inkColumns(const QImage &image, const QRect &band)
{
    // Both stay -1 when the band holds no dark pixel.
    int first = -1, last = -1;
    for (int x = band.left(); x <= band.right(); ++x) {
        for (int y = band.top(); y <= band.bottom(); ++y) {
            // HSV value on a 0 to 255 scale; below 100 counts as text ink.
            if (QColor(image.pixel(x, y)).value() < 100) {
                if (first < 0)
                    first = x;
                last = x;
                // One dark pixel marks the column; columns run left to right, so first is set once
                // and last moves with each inked column.
                break;
            }
        }
    }
    return {first, last};
}
} // namespace

class FrmSpindlewickTest : public QObject {
    Q_OBJECT
private slots:
    void rejectedBoxKeepsTheUser_data();
    void rejectedBoxKeepsTheUser();
    void init();
    void cleanup();

    void startSolvesThePayment();
    void designTexts();
    void choosingAnEntryPreparesItsBox_data();
    void choosingAnEntryPreparesItsBox();
    void termFromTheStartPayment();
    void bondAmountFromAPayment();
    void rateFromTheStartPayment();
    void paymentBelowTheInterestLeavesTheAnswerEmpty();
    void unconvertibleInputLeavesTheAnswerEmpty();
    void choosingRewritesTypedValues();
    void solvedTermIsReadBackRounded();
    void typingIntoTheChooserSolvesNothing();
    void leaveChecks_data();
    void leaveChecks();
    void fractionalTermPassesAndCounts();

private:
    void choose(int index);

    TestSupport::WindowUnderTest<frmSpindlewick> m_window{"cmdCalc"};
};

void FrmSpindlewickTest::init()
{
    // Every test starts the window under the US English locale, so currency and grouping match the
    // expected texts.
    m_window.start(QLocale(QLocale::English, QLocale::UnitedStates), true);
}

void FrmSpindlewickTest::cleanup()
{
    m_window.stop();
}

// The user picks an entry from the list.
void FrmSpindlewickTest::choose(int index)
{
    // Only the signal is emitted, as a user's pick would; the window's handler has to do the rest.
    emit m_window.control<QComboBox>("Combo1")->activated(index);
}

void FrmSpindlewickTest::startSolvesThePayment()
{
    // At start the payment is already solved from the design figures: its box is disabled, its
    // caption is plain, the other three captions are bold, and no message was shown.
    frmSpindlewick &w = m_window.window();
    QVERIFY(w.ErrVal);
    // 500 000 over 240 months at 11 % a year: 5 160.941962.
    QCOMPARE(m_window.control<QLineEdit>("txtMP")->text(), QStringLiteral("$5,160.942"));
    QVERIFY(!m_window.control<QLineEdit>("txtMP")->isEnabled());
    QCOMPARE(m_window.control<QLineEdit>("txtBA")->text(), QStringLiteral("$500,000.000"));
    QCOMPARE(m_window.control<QLineEdit>("txtYears")->text(), QStringLiteral("20"));
    QCOMPARE(m_window.control<QLineEdit>("txtIR")->text(), QStringLiteral("11.00"));
    QVERIFY(!m_window.control<QLabel>("lblMP")->font().bold());
    QVERIFY(m_window.control<QLabel>("lblBA")->font().bold());
    QVERIFY(m_window.control<QLabel>("lblYears")->font().bold());
    QVERIFY(m_window.control<QLabel>("lblIR")->font().bold());
    // Index 3 is Monthly Payment, the entry chosen at start.
    QCOMPARE(w.Combo1ListIndex(), 3);
    QCOMPARE(m_window.control<QComboBox>("Combo1")->currentText(), QStringLiteral("Monthly Payment"));
    QVERIFY(m_window.boxes().shown().isEmpty());
    // The picture is saved only when a screenshot folder is configured.
    if (const QString folder = TestSupport::screenshotFolder(); !folder.isEmpty()) {
        m_window.show();
        w.grab().save(folder + QStringLiteral("/spindlewick.png"));
    }
}

void FrmSpindlewickTest::designTexts()
{
    frmSpindlewick &w = m_window.window();
    QCOMPARE(w.windowTitle(), QStringLiteral("Spindlewick"));
    QCOMPARE(w.objectName(), QStringLiteral("frmSpindlewick"));
    // The design size of 4680 by 4470 twips, converted through the platform helper.
    QCOMPARE(w.size(), Platform::twipsSize(4680, 4470));
    QCOMPARE(m_window.control<QLabel>("Label6")->text(), QStringLiteral("I would like to calculate:"));
    QVERIFY(m_window.control<QLabel>("Label6")->font().bold());
    QCOMPARE(m_window.control<QLabel>("lblBA")->text(), QStringLiteral("Bond Amount"));
    QCOMPARE(m_window.control<QLabel>("lblYears")->text(), QStringLiteral("Term (years)"));
    QCOMPARE(m_window.control<QLabel>("lblIR")->text(), QStringLiteral("Interest Rate"));
    QCOMPARE(m_window.control<QLabel>("lblMP")->text(), QStringLiteral("Monthly Payment"));
    QCOMPARE(m_window.control<QLabel>("Label5")->text(), QStringLiteral(" %"));
    QCOMPARE(m_window.control<AdvButton>("cmdCalc")->Caption(), QStringLiteral("Calculate"));
    QVERIFY(!m_window.control<AdvButton>("cmdCalc")->font().bold());
    QVERIFY(m_window.control<QComboBox>("Combo1")->isEditable());
    QCOMPARE(m_window.control<QComboBox>("Combo1")->count(), 4);
    const QStringList entries{"Bond Amount", "Term", "Interest Rate", "Monthly Payment"};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(m_window.control<QComboBox>("Combo1")->itemText(k), entries[k]);
    // Every control a test looks up by name must exist under that name.
    for (const char *name : {"Combo1", "cmdCalc", "txtBA", "txtYears", "txtIR", "txtMP", "lblBA", "lblMP"})
        QVERIFY2(w.findChild<QWidget *>(QLatin1String(name)), name);
}

void FrmSpindlewickTest::choosingAnEntryPreparesItsBox_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("plainLabel");
    // Each entry, the box it solves, and the caption that turns plain.
    QTest::newRow("Bond Amount") << 0 << "txtBA"
                                 << "lblBA";
    QTest::newRow("Term") << 1 << "txtYears"
                          << "lblYears";
    QTest::newRow("Interest Rate") << 2 << "txtIR"
                                   << "lblIR";
    QTest::newRow("Monthly Payment") << 3 << "txtMP"
                                     << "lblMP";
}

void FrmSpindlewickTest::choosingAnEntryPreparesItsBox()
{
    QFETCH(int, entry);
    QFETCH(QString, box);
    QFETCH(QString, plainLabel);
    frmSpindlewick &w = m_window.window();
    choose(entry);
    QCOMPARE(w.Combo1ListIndex(), entry);
    // Choosing disables and empties the chosen box and leaves the other three enabled.
    for (QLineEdit *edit : {m_window.control<QLineEdit>("txtBA"), m_window.control<QLineEdit>("txtYears"),
                            m_window.control<QLineEdit>("txtIR"), m_window.control<QLineEdit>("txtMP")}) {
        const bool chosen = edit->objectName() == box;
        QCOMPARE(edit->isEnabled(), !chosen);
        if (chosen)
            QVERIFY(edit->text().isEmpty());
    }
    // Every caption is bold except the chosen box's.
    for (QLabel *label : {m_window.control<QLabel>("lblBA"), m_window.control<QLabel>("lblYears"),
                          m_window.control<QLabel>("lblIR"), m_window.control<QLabel>("lblMP")})
        QCOMPARE(label->font().bold(), label->objectName() != plainLabel);
    // On screen each caption shows whole, bold or not, right-aligned to its design place
    // (ending at 840 + 1335 twips): a bold one grows to the left rather than losing letters.
    const QImage picture = w.grab().toImage();
    // In pixels, the x where right-aligned caption text must end.
    const int designRight = Platform::twipsToPixels(840 + 1335);
    for (QLabel *label : {m_window.control<QLabel>("lblBA"), m_window.control<QLabel>("lblYears"),
                          m_window.control<QLabel>("lblIR"), m_window.control<QLabel>("lblMP")}) {
        // A band from the window's left edge to just past the design edge, kept 2 pixels inside
        // the label's top and bottom so neighbouring rows add no ink.
        const QRect band(0, label->y() + 2, designRight + 2, label->height() - 4);
        const auto [first, last] = inkColumns(picture, band);
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        // Ink must start right of the label's left edge and span the text's width, with 3 pixels
        // of slack.
        QVERIFY2(first > label->x() && last - first + 1 >= textWidth - 3,
                 qPrintable(label->objectName() + QStringLiteral(" ink %1..%2").arg(first).arg(last)));
        // The last ink lies within 8 pixels left of the design edge, which shows the right
        // alignment.
        QVERIFY(last < designRight && last > designRight - 8);
    }
    // The other boxes show the kept figures in their formats.
    if (entry != 0)
        QCOMPARE(m_window.control<QLineEdit>("txtBA")->text(), QStringLiteral("$500,000.000"));
    if (entry != 1)
        QCOMPARE(m_window.control<QLineEdit>("txtYears")->text(), QStringLiteral("20"));
    if (entry != 2)
        QCOMPARE(m_window.control<QLineEdit>("txtIR")->text(), QStringLiteral("11.00"));
    if (entry != 3)
        QCOMPARE(m_window.control<QLineEdit>("txtMP")->text(), QStringLiteral("$5,160.942"));
}

void FrmSpindlewickTest::termFromTheStartPayment()
{
    // Solving the term from the start figures goes back to 20 years.
    choose(1);
    m_window.control<AdvButton>("cmdCalc")->click();
    QCOMPARE(m_window.control<QLineEdit>("txtYears")->text(), QStringLiteral("20"));
}

void FrmSpindlewickTest::bondAmountFromAPayment()
{
    // Choosing empties the bond box; the payment box is typed in before Calculate reads all four.
    choose(0);
    m_window.control<QLineEdit>("txtMP")->setText(QStringLiteral("5000"));
    m_window.control<AdvButton>("cmdCalc")->click();
    // 5000 x (1 - (1 + i)^-240) / i with i = 11 % / 12.
    QCOMPARE(m_window.control<QLineEdit>("txtBA")->text(), QStringLiteral("$484,407.695"));
}

// 5 160.942 a month on 500 000 over 240 months is 11 % a year (to two decimals).
void FrmSpindlewickTest::rateFromTheStartPayment()
{
    choose(2);
    // Choosing the rate empties its box before the solve.
    QVERIFY(m_window.control<QLineEdit>("txtIR")->text().isEmpty());
    m_window.control<AdvButton>("cmdCalc")->click();
    QCOMPARE(m_window.control<QLineEdit>("txtIR")->text(), QStringLiteral("11.00"));
}

// 4 000 is less than the first month's interest of 4 583.33: no term pays the bond off.
void FrmSpindlewickTest::paymentBelowTheInterestLeavesTheAnswerEmpty()
{
    choose(1);
    m_window.control<QLineEdit>("txtMP")->setText(QStringLiteral("4000"));
    m_window.control<AdvButton>("cmdCalc")->click();
    // No term exists, so the term box is left empty.
    QVERIFY2(m_window.control<QLineEdit>("txtYears")->text().isEmpty(),
             qPrintable(m_window.control<QLineEdit>("txtYears")->text()));

    // Also when an earlier answer is still in the box.
    m_window.control<QLineEdit>("txtMP")->setText(QStringLiteral("$5,160.942"));
    // 5 160.942 solves back to 20 years, putting a number in the box.
    m_window.control<AdvButton>("cmdCalc")->click();
    QCOMPARE(m_window.control<QLineEdit>("txtYears")->text(), QStringLiteral("20"));
    m_window.control<QLineEdit>("txtMP")->setText(QStringLiteral("4000"));
    m_window.control<AdvButton>("cmdCalc")->click();
    // Though "20" was read in, the failed solve still empties the box.
    QVERIFY2(m_window.control<QLineEdit>("txtYears")->text().isEmpty(),
             qPrintable(m_window.control<QLineEdit>("txtYears")->text()));
    // A failed solve raises no message box.
    QVERIFY(m_window.boxes().shown().isEmpty());
}

void FrmSpindlewickTest::unconvertibleInputLeavesTheAnswerEmpty()
{
    m_window.control<QLineEdit>("txtBA")->setText(QStringLiteral("half a million"));
    // A bond text that is no number makes the payment solve fail and leaves its box empty.
    m_window.control<AdvButton>("cmdCalc")->click();
    QVERIFY2(m_window.control<QLineEdit>("txtMP")->text().isEmpty(),
             qPrintable(m_window.control<QLineEdit>("txtMP")->text()));

    // An empty box reads as 0: no bond, no payment.
    m_window.control<QLineEdit>("txtBA")->clear();
    m_window.control<AdvButton>("cmdCalc")->click();
    // A bond of 0 at 11 % over 20 years gives a payment of 0, shown in currency form.
    QCOMPARE(m_window.control<QLineEdit>("txtMP")->text(), QStringLiteral("$0.000"));
}

void FrmSpindlewickTest::choosingRewritesTypedValues()
{
    m_window.control<QLineEdit>("txtBA")->setText(QStringLiteral("750000"));
    m_window.control<QLineEdit>("txtIR")->setText(QStringLiteral("9.5"));
    // Typed texts are not read on choosing: every other box is rewritten from the kept figures.
    choose(1);
    QCOMPARE(m_window.control<QLineEdit>("txtBA")->text(), QStringLiteral("$500,000.000"));
    QCOMPARE(m_window.control<QLineEdit>("txtIR")->text(), QStringLiteral("11.00"));
    QCOMPARE(m_window.control<QLineEdit>("txtMP")->text(), QStringLiteral("$5,160.942"));

    // After a Calculate the read value is the one kept.
    m_window.control<QLineEdit>("txtBA")->setText(QStringLiteral("750000"));
    // Calculate reads "750000" into the kept bond, so the next choice shows it formatted.
    m_window.control<AdvButton>("cmdCalc")->click();
    choose(3);
    QCOMPARE(m_window.control<QLineEdit>("txtBA")->text(), QStringLiteral("$750,000.000"));
}

// A solved term shows whole years; the next Calculate reads that rounded text.
void FrmSpindlewickTest::solvedTermIsReadBackRounded()
{
    choose(1);
    m_window.control<QLineEdit>("txtMP")->setText(QStringLiteral("6000"));
    m_window.control<AdvButton>("cmdCalc")->click();
    // 6000 a month pays 500 000 at 11 % off in 13.18 years.
    QCOMPARE(m_window.control<QLineEdit>("txtYears")->text(), QStringLiteral("13"));
    choose(3);
    // The rounded "13" stays in the box and is what the next Calculate reads: 156 months, not
    // about 158.
    QCOMPARE(m_window.control<QLineEdit>("txtYears")->text(), QStringLiteral("13"));
    m_window.control<AdvButton>("cmdCalc")->click();
    // The payment over 156 months.
    QCOMPARE(m_window.control<QLineEdit>("txtMP")->text(), QStringLiteral("$6,037.637"));
}

void FrmSpindlewickTest::typingIntoTheChooserSolvesNothing()
{
    m_window.show();
    frmSpindlewick &w = m_window.window();
    m_window.control<QComboBox>("Combo1")->lineEdit()->setFocus();
    m_window.control<QComboBox>("Combo1")->lineEdit()->selectAll();
    // Typing into the editable chooser leaves no entry selected, index -1.
    QTest::keyClicks(m_window.control<QComboBox>("Combo1")->lineEdit(), QStringLiteral("Deposit"));
    QCOMPARE(w.Combo1ListIndex(), -1);
    m_window.control<QLineEdit>("txtBA")->setText(QStringLiteral("100000"));
    // With no entry chosen, Calculate solves nothing: the payment stays and the typed bond keeps
    // its raw text.
    m_window.control<AdvButton>("cmdCalc")->click();
    QCOMPARE(m_window.control<QLineEdit>("txtMP")->text(), QStringLiteral("$5,160.942"));
    QCOMPARE(m_window.control<QLineEdit>("txtBA")->text(), QStringLiteral("100000"));
    // Nothing was read either: choosing an entry puts the kept bond back.
    choose(3);
    QCOMPARE(w.Combo1ListIndex(), 3);
    QCOMPARE(m_window.control<QLineEdit>("txtBA")->text(), QStringLiteral("$500,000.000"));
    m_window.control<AdvButton>("cmdCalc")->click();
    // With an entry chosen again, Calculate solves the payment from the restored figures.
    QCOMPARE(m_window.control<QLineEdit>("txtMP")->text(), QStringLiteral("$5,160.942"));
}

void FrmSpindlewickTest::leaveChecks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    // Each row gives a box, the text left in it, and whether the check refuses it. Empty texts are
    // refused for the term and the bond, and texts that are no number in all three boxes; a term
    // above 32767 is refused and a fractional one accepted.
    QTest::newRow("years empty") << "txtYears"
                                 << "" << true;
    QTest::newRow("years abc") << "txtYears"
                               << "abc" << true;
    QTest::newRow("years beyond 16 bits") << "txtYears"
                                          << "40000" << true;
    QTest::newRow("years 20.5") << "txtYears"
                                << "20.5" << false;
    QTest::newRow("years 32767") << "txtYears"
                                 << "32767" << false;
    QTest::newRow("bond empty") << "txtBA"
                                << "" << true;
    QTest::newRow("bond abc") << "txtBA"
                              << "abc" << true;
    QTest::newRow("bond currency") << "txtBA"
                                   << "$650,000.000" << false;
    QTest::newRow("bond 1e6") << "txtBA"
                              << "1000000" << false;
    QTest::newRow("rate abc") << "txtIR"
                              << "eleven" << true;
    QTest::newRow("rate 10.75") << "txtIR"
                                << "10.75" << false;
}

void FrmSpindlewickTest::leaveChecks()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, refused);
    m_window.show();
    auto *edit = m_window->findChild<QLineEdit *>(box);
    QVERIFY(edit);
    edit->setText(text);
    // The window helper takes focus out of the box, which runs its leave check.
    m_window.leave(edit);
    if (refused) {
        // A refusal shows exactly one Information box titled Error with only OK, then returns
        // focus to the box without selecting its text.
        QCOMPARE(m_window.boxes().shown().size(), 1);
        const Platform::MessageRequest shown = m_window.boxes().shown().first();
        QCOMPARE(shown.text, Incorrect);
        QCOMPARE(shown.title, QStringLiteral("Error"));
        QCOMPARE(shown.icon, Platform::MsgIcon::Information);
        QCOMPARE(shown.buttons, Platform::MsgButtons::Ok);
        QVERIFY(edit->hasFocus());
        QVERIFY(!edit->hasSelectedText());
    } else {
        QVERIFY(m_window.boxes().shown().isEmpty());
        // An accepted text lets focus go on to Calculate.
        QVERIFY(m_window.control<AdvButton>("cmdCalc")->hasFocus());
    }
    // The check never alters the text, refused or not.
    QCOMPARE(edit->text(), text);
}

// 20.5 years are 246 monthly payments: 500 000 x i / (1 - (1 + i)^-246) = 5 126.521.
void FrmSpindlewickTest::fractionalTermPassesAndCounts()
{
    m_window.show();
    m_window.control<QLineEdit>("txtYears")->setText(QStringLiteral("20.5"));
    // The fractional term passes its leave check and raises no message.
    m_window.leave(m_window.control<QLineEdit>("txtYears"));
    QVERIFY(m_window.boxes().shown().isEmpty());
    m_window.control<AdvButton>("cmdCalc")->click();
    QCOMPARE(m_window.control<QLineEdit>("txtMP")->text(), QStringLiteral("$5,126.521"));
}

void FrmSpindlewickTest::rejectedBoxKeepsTheUser_data()
{
    using TestSupport::FocusMove;
    using TestSupport::LeaveBy;
    QTest::addColumn<LeaveBy>("leave");
    // Each row names the box that holds a refused text and how the user tries to leave it: a click
    // into another box, Tab or Shift+Tab.
    QTest::newRow("txtBA, txtIR") << LeaveBy{"txtBA", FocusMove::ClickBox, "txtIR", -1};
    QTest::newRow("txtYears, Tab") << LeaveBy{"txtYears", FocusMove::Tab, {}, -1};
    QTest::newRow("txtIR, Shift+Tab") << LeaveBy{"txtIR", FocusMove::BackTab, {}, -1};
    QTest::newRow("txtBA, Shift+Tab") << LeaveBy{"txtBA", FocusMove::BackTab, {}, -1};
}

void FrmSpindlewickTest::rejectedBoxKeepsTheUser()
{
    QFETCH(TestSupport::LeaveBy, leave);
    m_window.show();
    // leaveRejectedEntry is expected to return an empty text for each way of leaving.
    QCOMPARE(TestSupport::leaveRejectedEntry(&m_window.window(), leave, m_window.boxes(), false), QString());
}

// QTEST_MAIN builds a QApplication, which the widgets need.
QTEST_MAIN(FrmSpindlewickTest)
#include "tst_frmspindlewick.moc"
