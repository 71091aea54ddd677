#include "Spindlewick/window/frmSpindlewick.h"

#include "Common/AdvButton.h"
#include "Platform/Twips.h"
#include "TestSupport/FocusMoves.h"
#include "TestSupport/TestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <memory>

namespace {
const QString Incorrect =
    QStringLiteral("The value you have entered is incorrect, please enter a new value.");

// The first and last columns of dark (text) pixels in a band of the window's picture.
std::pair<int, int> inkColumns(const QImage &image, const QRect &band)
{
    int first = -1, last = -1;
    for (int x = band.left(); x <= band.right(); ++x) {
        for (int y = band.top(); y <= band.bottom(); ++y) {
            if (QColor(image.pixel(x, y)).value() < 100) {
                if (first < 0)
                    first = x;
                last = x;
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
    void show();
    void choose(int index);
    void leave(QLineEdit *box);

    std::unique_ptr<TestSupport::LocaleGuard> m_locale;
    std::unique_ptr<TestSupport::ScriptedMessageBoxes> m_boxes;
    std::unique_ptr<frmSpindlewick> m_window;
};

void FrmSpindlewickTest::init()
{
    Platform::setLogicalDpiForTests(96);
    m_locale = std::make_unique<TestSupport::LocaleGuard>(QLocale(QLocale::English, QLocale::UnitedStates));
    m_boxes = std::make_unique<TestSupport::ScriptedMessageBoxes>();
    m_window = std::make_unique<frmSpindlewick>();
    m_window->Form_Load();
}

void FrmSpindlewickTest::cleanup()
{
    m_window.reset();
    m_boxes.reset();
    m_locale.reset();
    Platform::setLogicalDpiForTests(0);
}

void FrmSpindlewickTest::show()
{
    m_window->show();
    m_window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

// The user picks an entry from the list.
void FrmSpindlewickTest::choose(int index)
{
    emit m_window->Combo1->activated(index);
}

void FrmSpindlewickTest::leave(QLineEdit *box)
{
    box->setFocus();
    QVERIFY(box->hasFocus());
    m_window->cmdCalc->setFocus(Qt::TabFocusReason);
}

void FrmSpindlewickTest::startSolvesThePayment()
{
    frmSpindlewick &w = *m_window;
    QVERIFY(w.ErrVal);
    // 500 000 over 240 months at 11 % a year: 5 160.941962.
    QCOMPARE(w.txtMP->text(), QStringLiteral("$5,160.942"));
    QVERIFY(!w.txtMP->isEnabled());
    QCOMPARE(w.txtBA->text(), QStringLiteral("$500,000.000"));
    QCOMPARE(w.txtYears->text(), QStringLiteral("20"));
    QCOMPARE(w.txtIR->text(), QStringLiteral("11.00"));
    QVERIFY(!w.lblMP->font().bold());
    QVERIFY(w.lblBA->font().bold());
    QVERIFY(w.lblYears->font().bold());
    QVERIFY(w.lblIR->font().bold());
    QCOMPARE(w.Combo1ListIndex(), 3);
    QCOMPARE(w.Combo1->currentText(), QStringLiteral("Monthly Payment"));
    QVERIFY(m_boxes->shown().isEmpty());
    if (qEnvironmentVariableIsSet("SUITE_SCREENSHOTS")) {
        show();
        w.grab().save(qEnvironmentVariable("SUITE_SCREENSHOTS") + QStringLiteral("/spindlewick.png"));
    }
}

void FrmSpindlewickTest::designTexts()
{
    frmSpindlewick &w = *m_window;
    QCOMPARE(w.windowTitle(), QStringLiteral("Spindlewick"));
    QCOMPARE(w.objectName(), QStringLiteral("frmSpindlewick"));
    QCOMPARE(w.size(), Platform::twipsSize(4680, 4470));
    QCOMPARE(w.Label6->text(), QStringLiteral("I would like to calculate:"));
    QVERIFY(w.Label6->font().bold());
    QCOMPARE(w.lblBA->text(), QStringLiteral("Bond Amount"));
    QCOMPARE(w.lblYears->text(), QStringLiteral("Term (years)"));
    QCOMPARE(w.lblIR->text(), QStringLiteral("Interest Rate"));
    QCOMPARE(w.lblMP->text(), QStringLiteral("Monthly Payment"));
    QCOMPARE(w.Label5->text(), QStringLiteral(" %"));
    QCOMPARE(w.cmdCalc->Caption(), QStringLiteral("Calculate"));
    QVERIFY(!w.cmdCalc->font().bold());
    QVERIFY(w.Combo1->isEditable());
    QCOMPARE(w.Combo1->count(), 4);
    const QStringList entries{"Bond Amount", "Term", "Interest Rate", "Monthly Payment"};
    for (int k = 0; k < 4; ++k)
        QCOMPARE(w.Combo1->itemText(k), entries[k]);
    for (const char *name : {"Combo1", "cmdCalc", "txtBA", "txtYears", "txtIR", "txtMP", "lblBA", "lblMP"})
        QVERIFY2(w.findChild<QWidget *>(QLatin1String(name)), name);
}

void FrmSpindlewickTest::choosingAnEntryPreparesItsBox_data()
{
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("plainLabel");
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
    frmSpindlewick &w = *m_window;
    choose(entry);
    QCOMPARE(w.Combo1ListIndex(), entry);
    for (QLineEdit *edit : {w.txtBA, w.txtYears, w.txtIR, w.txtMP}) {
        const bool chosen = edit->objectName() == box;
        QCOMPARE(edit->isEnabled(), !chosen);
        if (chosen)
            QVERIFY(edit->text().isEmpty());
    }
    for (QLabel *label : {w.lblBA, w.lblYears, w.lblIR, w.lblMP})
        QCOMPARE(label->font().bold(), label->objectName() != plainLabel);
    // On screen each caption shows whole, bold or not, right-aligned to its design place
    // (ending at 840 + 1335 twips): a bold one grows to the left rather than losing letters.
    const QImage picture = w.grab().toImage();
    const int designRight = Platform::twipsToPixels(840 + 1335);
    for (QLabel *label : {w.lblBA, w.lblYears, w.lblIR, w.lblMP}) {
        const QRect band(0, label->y() + 2, designRight + 2, label->height() - 4);
        const auto [first, last] = inkColumns(picture, band);
        const int textWidth = label->fontMetrics().horizontalAdvance(label->text());
        QVERIFY2(first > label->x() && last - first + 1 >= textWidth - 3,
                 qPrintable(label->objectName() + QStringLiteral(" ink %1..%2").arg(first).arg(last)));
        QVERIFY(last < designRight && last > designRight - 8);
    }
    // The other boxes show the kept figures in their formats.
    if (entry != 0)
        QCOMPARE(w.txtBA->text(), QStringLiteral("$500,000.000"));
    if (entry != 1)
        QCOMPARE(w.txtYears->text(), QStringLiteral("20"));
    if (entry != 2)
        QCOMPARE(w.txtIR->text(), QStringLiteral("11.00"));
    if (entry != 3)
        QCOMPARE(w.txtMP->text(), QStringLiteral("$5,160.942"));
}

void FrmSpindlewickTest::termFromTheStartPayment()
{
    frmSpindlewick &w = *m_window;
    choose(1);
    w.cmdCalc->click();
    QCOMPARE(w.txtYears->text(), QStringLiteral("20"));
}

void FrmSpindlewickTest::bondAmountFromAPayment()
{
    frmSpindlewick &w = *m_window;
    choose(0);
    w.txtMP->setText(QStringLiteral("5000"));
    w.cmdCalc->click();
    // 5000 x (1 - (1 + i)^-240) / i with i = 11 % / 12.
    QCOMPARE(w.txtBA->text(), QStringLiteral("$484,407.695"));
}

// 5 160.942 a month on 500 000 over 240 months is 11 % a year (to two decimals).
void FrmSpindlewickTest::rateFromTheStartPayment()
{
    frmSpindlewick &w = *m_window;
    choose(2);
    QVERIFY(w.txtIR->text().isEmpty());
    w.cmdCalc->click();
    QCOMPARE(w.txtIR->text(), QStringLiteral("11.00"));
}

// 4 000 is less than the first month's interest of 4 583.33: no term pays the bond off.
void FrmSpindlewickTest::paymentBelowTheInterestLeavesTheAnswerEmpty()
{
    frmSpindlewick &w = *m_window;
    choose(1);
    w.txtMP->setText(QStringLiteral("4000"));
    w.cmdCalc->click();
    QVERIFY2(w.txtYears->text().isEmpty(), qPrintable(w.txtYears->text()));

    // Also when an earlier answer is still in the box.
    w.txtMP->setText(QStringLiteral("$5,160.942"));
    w.cmdCalc->click();
    QCOMPARE(w.txtYears->text(), QStringLiteral("20"));
    w.txtMP->setText(QStringLiteral("4000"));
    w.cmdCalc->click();
    QVERIFY2(w.txtYears->text().isEmpty(), qPrintable(w.txtYears->text()));
    QVERIFY(m_boxes->shown().isEmpty());
}

void FrmSpindlewickTest::unconvertibleInputLeavesTheAnswerEmpty()
{
    frmSpindlewick &w = *m_window;
    w.txtBA->setText(QStringLiteral("half a million"));
    w.cmdCalc->click();
    QVERIFY2(w.txtMP->text().isEmpty(), qPrintable(w.txtMP->text()));

    // An empty box reads as 0: no bond, no payment.
    w.txtBA->clear();
    w.cmdCalc->click();
    QCOMPARE(w.txtMP->text(), QStringLiteral("$0.000"));
}

void FrmSpindlewickTest::choosingRewritesTypedValues()
{
    frmSpindlewick &w = *m_window;
    w.txtBA->setText(QStringLiteral("750000"));
    w.txtIR->setText(QStringLiteral("9.5"));
    choose(1);
    QCOMPARE(w.txtBA->text(), QStringLiteral("$500,000.000"));
    QCOMPARE(w.txtIR->text(), QStringLiteral("11.00"));
    QCOMPARE(w.txtMP->text(), QStringLiteral("$5,160.942"));

    // After a Calculate the read value is the one kept.
    w.txtBA->setText(QStringLiteral("750000"));
    w.cmdCalc->click();
    choose(3);
    QCOMPARE(w.txtBA->text(), QStringLiteral("$750,000.000"));
}

// A solved term shows whole years; the next Calculate reads that rounded text.
void FrmSpindlewickTest::solvedTermIsReadBackRounded()
{
    frmSpindlewick &w = *m_window;
    choose(1);
    w.txtMP->setText(QStringLiteral("6000"));
    w.cmdCalc->click();
    // 6000 a month pays 500 000 at 11 % off in 13.18 years.
    QCOMPARE(w.txtYears->text(), QStringLiteral("13"));
    choose(3);
    QCOMPARE(w.txtYears->text(), QStringLiteral("13"));
    w.cmdCalc->click();
    // The payment over 156 months.
    QCOMPARE(w.txtMP->text(), QStringLiteral("$6,037.637"));
}

void FrmSpindlewickTest::typingIntoTheChooserSolvesNothing()
{
    show();
    frmSpindlewick &w = *m_window;
    w.Combo1->lineEdit()->setFocus();
    w.Combo1->lineEdit()->selectAll();
    QTest::keyClicks(w.Combo1->lineEdit(), QStringLiteral("Deposit"));
    QCOMPARE(w.Combo1ListIndex(), -1);
    w.txtBA->setText(QStringLiteral("100000"));
    w.cmdCalc->click();
    QCOMPARE(w.txtMP->text(), QStringLiteral("$5,160.942"));
    QCOMPARE(w.txtBA->text(), QStringLiteral("100000"));
    // Nothing was read either: choosing an entry puts the kept bond back.
    choose(3);
    QCOMPARE(w.Combo1ListIndex(), 3);
    QCOMPARE(w.txtBA->text(), QStringLiteral("$500,000.000"));
    w.cmdCalc->click();
    QCOMPARE(w.txtMP->text(), QStringLiteral("$5,160.942"));
}

void FrmSpindlewickTest::leaveChecks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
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
    show();
    auto *edit = m_window->findChild<QLineEdit *>(box);
    QVERIFY(edit);
    edit->setText(text);
    leave(edit);
    if (refused) {
        QCOMPARE(m_boxes->shown().size(), 1);
        const Platform::MessageRequest shown = m_boxes->shown().first();
        QCOMPARE(shown.text, Incorrect);
        QCOMPARE(shown.title, QStringLiteral("Error"));
        QCOMPARE(shown.icon, Platform::MsgIcon::Information);
        QCOMPARE(shown.buttons, Platform::MsgButtons::Ok);
        QVERIFY(edit->hasFocus());
        QVERIFY(!edit->hasSelectedText());
    } else {
        QVERIFY(m_boxes->shown().isEmpty());
        QVERIFY(m_window->cmdCalc->hasFocus());
    }
    QCOMPARE(edit->text(), text);
}

// 20.5 years are 246 monthly payments: 500 000 x i / (1 - (1 + i)^-246) = 5 126.521.
void FrmSpindlewickTest::fractionalTermPassesAndCounts()
{
    show();
    frmSpindlewick &w = *m_window;
    w.txtYears->setText(QStringLiteral("20.5"));
    leave(w.txtYears);
    QVERIFY(m_boxes->shown().isEmpty());
    w.cmdCalc->click();
    QCOMPARE(w.txtMP->text(), QStringLiteral("$5,126.521"));
}

void FrmSpindlewickTest::rejectedBoxKeepsTheUser_data()
{
    using TestSupport::FocusMove;
    using TestSupport::LeaveBy;
    QTest::addColumn<LeaveBy>("leave");
    QTest::newRow("txtBA, txtIR") << LeaveBy{"txtBA", FocusMove::ClickBox, "txtIR", -1};
    QTest::newRow("txtYears, Tab") << LeaveBy{"txtYears", FocusMove::Tab, {}, -1};
    QTest::newRow("txtIR, Shift+Tab") << LeaveBy{"txtIR", FocusMove::BackTab, {}, -1};
    QTest::newRow("txtBA, Shift+Tab") << LeaveBy{"txtBA", FocusMove::BackTab, {}, -1};
}

void FrmSpindlewickTest::rejectedBoxKeepsTheUser()
{
    QFETCH(TestSupport::LeaveBy, leave);
    show();
    QCOMPARE(TestSupport::leaveRejectedEntry(m_window.get(), leave, *m_boxes, false), QString());
}

QTEST_MAIN(FrmSpindlewickTest)
#include "tst_frmspindlewick.moc"
