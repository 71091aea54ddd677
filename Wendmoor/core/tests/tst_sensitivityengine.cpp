/*
 * Qt Test cases that drive the sensitivity engine through MemoryForm. Each case sets box texts and
 * then runs CalculateAll or a single helper such as leaveCheck, columnWidth or stepInputsFor. It
 * then compares the resulting texts, colours, logs or results with worked values. Data-driven
 * cases pair a _data function, which adds rows, with a test function that QFETCHes them once per
 * row. Setup entries are name=text strings resolved to Box values through boxName, so a row lists
 * only the inputs it changes from the defaults. The run is held in US English by a guard made in
 * initTestCase, and commaLocale switches locale only for itself.
 */
#include "Core/NumberText.h"
#include "TestSupport/TestSupport.h"
#include "Wendmoor/core/SensitivityEngine.h"
#include "Wendmoor/core/tests/EngineFakes.h"

#include <QtTest>
#include <memory>

using namespace Wendmoor;

namespace {

// Linear search over every Box for the one whose boxName matches. An unknown name ends the whole
// run through qFatal.
Box boxNamed(const QString &name)
{
    for (int i = 0; i < BoxCount; ++i) {
        if (boxName(Box(i)) == name)
            return Box(i);
    }
    qFatal("no box %s", qPrintable(name));
    return Box::txtBond;
}

// "txtIPB=200" entries put into the boxes before Calculate.
void apply(MemoryForm &form, const QStringList &setup)
{
    for (const QString &entry : setup) {
        // Splits at the first '='. The text after it may be empty, as in "txtIPB=", which sets the
        // box to an empty string.
        const qsizetype at = entry.indexOf(u'=');
        form.set(boxNamed(entry.left(at)), entry.mid(at + 1));
    }
}

// Columns 3 to GridColumns are the value columns. Column 1 holds row numbers and column 2 the row
// headings, whose heading is the corner text.
QStringList headings(const MemoryGrid &grid)
{
    QStringList texts;
    for (int column = 3; column <= GridColumns; ++column)
        texts.append(grid.HeadingText(column));
    return texts;
}

// Reads column 2 of every row that was added.
QStringList rowHeadingTexts(const MemoryGrid &grid)
{
    QStringList texts;
    for (int row = 1; row <= int(grid.rows.size()); ++row)
        texts.append(grid.CellText(row, 2));
    return texts;
}

// Payment column headings for the default 20-year payment of $1,032.19, stepped by $100: four
// columns below it, then the base in column 7, then five above.
const QStringList PaymentColumns = {"$632.19",   "$732.19",   "$832.19",   "$932.19",   "$1,032.19",
                                    "$1,132.19", "$1,232.19", "$1,332.19", "$1,432.19", "$1,532.19"};
// Loan column headings: the $100,000 bond in column 7, stepped by $1,000 with four columns below
// and five above.
const QStringList LoanColumns = {"$96,000.00",  "$97,000.00",  "$98,000.00",  "$99,000.00",  "$100,000.00",
                                 "$101,000.00", "$102,000.00", "$103,000.00", "$104,000.00", "$105,000.00"};

} // namespace

class tst_SensitivityEngine : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Held for every case, so amounts are compared as "$1,032.19" and rates as "11.00%".
        m_locale =
            std::make_unique<TestSupport::LocaleGuard>(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void cleanupTestCase() { m_locale.reset(); }

    // Each X_data function adds rows, and its partner X runs once per row with fresh QFETCHed
    // values.
    void summaries_data();
    void summaries();
    void emptyYearsBox();
    void columnHeadings_data();
    void columnHeadings();
    void rowHeadings_data();
    void rowHeadings();
    void cells_data();
    void cells();
    void termRowsBelowInterest();
    void termNegativePayments();
    void rowColours_data();
    void rowColours();
    void termPaymentStepNotANumber();
    void calculateAllOrderAndConversions_data();
    void calculateAllOrderAndConversions();
    void calculateAllZeroForUnconvertible_data();
    void calculateAllZeroForUnconvertible();
    void prepaint();
    void refillLeavesOnlyItsOwnColours();
    void commaLocale();
    void columnWidths_data();
    void columnWidths();
    void stepInputs_data();
    void stepInputs();
    void leaveChecks_data();
    void leaveChecks();
    void defaultsAndReset();

private:
    std::unique_ptr<TestSupport::LocaleGuard> m_locale;
};

void tst_SensitivityEngine::summaries_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("years");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("interest");

    // For 20 years every page gives the same summary for the default $100,000 at 11%, and the
    // interest is the total less the bond: 247,725.21 - 100,000 = 147,725.21.
    for (int page = 0; page < PageCount; ++page)
        QTest::addRow("page %d, 20 years", page) << page << "20"
                                                 << "$1,032.19"
                                                 << "$247,725.21"
                                                 << "$147,725.21";
    // 246 monthly periods where the box is read as a decimal number ...
    for (int page : {RatePage, PaymentPage, TermPage})
        QTest::addRow("page %d, 20.5 years", page) << page << "20.5"
                                                   << "$1,025.30"
                                                   << "$252,224.84"
                                                   << "$152,224.84";
    // ... and 20 on the loan page, whose box counts whole years (a half to the even one).
    QTest::newRow("loan page, 20.5 years") << int(LoanPage) << "20.5"
                                           << "$1,032.19"
                                           << "$247,725.21"
                                           << "$147,725.21";
    // 22 years is 264 monthly payments. The interest is again the total less the $100,000 bond.
    QTest::newRow("loan page, 21.5 years is 22") << int(LoanPage) << "21.5"
                                                 << "$1,007.22"
                                                 << "$265,906.99"
                                                 << "$165,906.99";
    // Whole years read the same on the loan and term pages, so both 25-year rows expect the same
    // summary.
    QTest::newRow("loan page, 25 years") << int(LoanPage) << "25"
                                         << "$980.11"
                                         << "$294,033.92"
                                         << "$194,033.92";
    QTest::newRow("term page, 25 years") << int(TermPage) << "25"
                                         << "$980.11"
                                         << "$294,033.92"
                                         << "$194,033.92";
}

void tst_SensitivityEngine::summaries()
{
    QFETCH(int, page);
    QFETCH(QString, years);
    QFETCH(QString, payment);
    QFETCH(QString, total);
    QFETCH(QString, interest);

    // A fresh form for each row, so only the chosen page's years box differs from the defaults.
    MemoryForm form;
    const PageBoxes own = pageBoxes(Page(page));
    form.set(own.years, years);
    form.calculate();
    QCOMPARE(form.text(own.payment), payment);
    QCOMPARE(form.text(own.total), total);
    QCOMPARE(form.text(own.interest), interest);
}

void tst_SensitivityEngine::emptyYearsBox()
{
    MemoryForm form;
    // An empty years box gives no payments: the payment and total are $0.00, and the interest,
    // being the total less the bond, comes to -100,000.
    form.set(Box::txtNOY3, QString());
    form.calculate();
    QCOMPARE(form.text(Box::txtMP3), QStringLiteral("$0.00"));
    QCOMPARE(form.text(Box::txtTR3), QStringLiteral("$0.00"));
    // Parsed rather than compared as text, so the check does not depend on how a negative amount
    // is formatted.
    QCOMPARE(NumberText::parse(form.text(Box::txtInterest3)), std::optional<double>(-100000.0));
    // The grid follows the Years input and is filled as usual.
    QCOMPARE(form.grid(PaymentPage).CellText(1, 3), QStringLiteral("$910.58"));
    // Row 6 and column 7 are the base row and base column, so this cell repeats the default
    // payment.
    QCOMPARE(form.grid(PaymentPage).CellText(6, 7), QStringLiteral("$1,032.19"));
}

void tst_SensitivityEngine::columnHeadings_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("loan page") << int(LoanPage) << QStringList() << PaymentColumns;
    QTest::newRow("rate page") << int(RatePage) << QStringList() << PaymentColumns;
    QTest::newRow("payment page") << int(PaymentPage) << QStringList() << LoanColumns;
    QTest::newRow("term page") << int(TermPage) << QStringList() << LoanColumns;
    // The loan page's payments follow its own years box.
    QTest::newRow("loan page, 25 years")
        << int(LoanPage) << QStringList{"txtNOY2=25"}
        << QStringList{"$580.11",   "$680.11",   "$780.11",   "$880.11",   "$980.11",
                       "$1,080.11", "$1,180.11", "$1,280.11", "$1,380.11", "$1,480.11"};
    // With a step of 25,000, the bond sits in column 7 and four steps down reach 100,000 - 4 ×
    // 25,000 = $0.00 in column 3.
    QTest::newRow("term page, loan step 25,000")
        << int(TermPage) << QStringList{"txtILA=25000"}
        << QStringList{"$0.00",       "$25,000.00",  "$50,000.00",  "$75,000.00",  "$100,000.00",
                       "$125,000.00", "$150,000.00", "$175,000.00", "$200,000.00", "$225,000.00"};
    // A loan step that is not a number steps nothing: every heading shows the bond.
    QTest::newRow("payment page, loan step abc")
        << int(PaymentPage) << QStringList{"txtILA=abc"} << QStringList(10, QStringLiteral("$100,000.00"));
}

void tst_SensitivityEngine::columnHeadings()
{
    QFETCH(int, page);
    QFETCH(QStringList, setup);
    QFETCH(QStringList, expected);

    MemoryForm form;
    apply(form, setup);
    form.calculate();
    // Only columns 3..12 are compared here; the corner heading is checked next.
    QCOMPARE(headings(form.grid(Page(page))), expected);
    // The corner text is the window's: no page writes it.
    QCOMPARE(form.grid(Page(page)).HeadingText(2), QString());
}

void tst_SensitivityEngine::rowHeadings_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("expected");

    // Row 6 holds the 11% rate, and each row steps by the default 0.25: row 1 is 11 - 5 × 0.25 =
    // 9.75%.
    const QStringList rates = {"9.75%",  "10.00%", "10.25%", "10.50%", "10.75%", "11.00%",
                               "11.25%", "11.50%", "11.75%", "12.00%", "12.25%"};
    QTest::newRow("loan page") << int(LoanPage) << QStringList() << rates;
    QTest::newRow("payment page") << int(PaymentPage) << QStringList() << rates;
    // The rate page's rows are loans around the bond, stepped by $1,000.
    QTest::newRow("rate page") << int(RatePage) << QStringList()
                               << QStringList{"$95,000.00",  "$96,000.00",  "$97,000.00",  "$98,000.00",
                                              "$99,000.00",  "$100,000.00", "$101,000.00", "$102,000.00",
                                              "$103,000.00", "$104,000.00", "$105,000.00"};
    // The term page's rows are payments stepped by $100 around the base payment of 1,032.19,
    // written without a currency sign.
    QTest::newRow("term page") << int(TermPage) << QStringList()
                               << QStringList{"532.19",   "632.19",   "732.19",   "832.19",
                                              "932.19",   "1,032.19", "1,132.19", "1,232.19",
                                              "1,332.19", "1,432.19", "1,532.19"};
    // Each rate row starts from the two-decimal heading above it.
    const QStringList eighths = {"10.38%", "10.51%", "10.63%", "10.76%", "10.88%", "11.01%",
                                 "11.13%", "11.26%", "11.38%", "11.51%", "11.63%"};
    // Row 1 is 11 - 5 × 0.125 = 10.375, shown as 10.38. Row 2 adds 0.125 to 10.38, giving 10.505,
    // shown as 10.51. This drift carries through, so row 6 reads 11.01% instead of 11.00%.
    QTest::newRow("loan page, step 0.125") << int(LoanPage) << QStringList{"txtRB=0.125"} << eighths;
    QTest::newRow("payment page, step 0.125") << int(PaymentPage) << QStringList{"txtRB=0.125"} << eighths;
    QTest::newRow("loan page, 5.2 by 0.1")
        << int(LoanPage) << QStringList{"txtIR=5.2", "txtRB=0.1"}
        << QStringList{"4.70%", "4.80%", "4.90%", "5.00%", "5.10%", "5.20%",
                       "5.30%", "5.40%", "5.50%", "5.60%", "5.70%"};
    // A zero step makes every row the rate itself.
    QTest::newRow("loan page, step 0")
        << int(LoanPage) << QStringList{"txtRB=0"} << QStringList(11, "11.00%");
    // With 25 years the base payment is 980.11, and row 1 is five $100 steps below it.
    QTest::newRow("term page, 25 years")
        << int(TermPage) << QStringList{"txtNOY4=25"}
        << QStringList{"480.11",   "580.11",   "680.11",   "780.11",   "880.11",  "980.11",
                       "1,080.11", "1,180.11", "1,280.11", "1,380.11", "1,480.11"};
    // The term page's rows follow the interest rate, not the kept rate.
    QTest::newRow("term page, kept rate 12")
        << int(TermPage) << QStringList{"txtKRA=12"}
        << QStringList{"532.19",   "632.19",   "732.19",   "832.19",   "932.19",  "1,032.19",
                       "1,132.19", "1,232.19", "1,332.19", "1,432.19", "1,532.19"};
}

void tst_SensitivityEngine::rowHeadings()
{
    QFETCH(int, page);
    QFETCH(QStringList, setup);
    QFETCH(QStringList, expected);

    MemoryForm form;
    apply(form, setup);
    form.calculate();
    const MemoryGrid &grid = form.grid(Page(page));
    QCOMPARE(rowHeadingTexts(grid), expected);
    // Column 1 numbers the rows from 1 to GridRows on every page.
    for (int row = 1; row <= GridRows; ++row)
        QCOMPARE(grid.CellText(row, 1), QString::number(row));
}

void tst_SensitivityEngine::cells_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");

    const QStringList none;
    // Row 1 at 9.75% and column 3 at a payment of $632.19 give the smallest loan on the page, and
    // row 11 with column 12 give the largest.
    QTest::newRow("loan first") << int(LoanPage) << none << 1 << 3 << "$66,650.37";
    QTest::newRow("loan last") << int(LoanPage) << none << 11 << 12 << "$136,978.22";
    // The present value of the payment as its heading shows it, 1,032.19.
    QTest::newRow("loan base") << int(LoanPage) << none << 6 << 7 << "$100,000.16";
    // Summary and columns follow 25 years, the cells the Years input of 20.
    QTest::newRow("loan base, page years 25")
        << int(LoanPage) << QStringList{"txtNOY2=25"} << 6 << 7 << "$94,954.57";
    QTest::newRow("payment first") << int(PaymentPage) << none << 1 << 3 << "$910.58";
    QTest::newRow("payment last") << int(PaymentPage) << none << 11 << 12 << "$1,174.49";
    QTest::newRow("payment base") << int(PaymentPage) << none << 6 << 7 << "$1,032.19";
    // Rate cells drop trailing zeros (5.1%, 11%), unlike the two-decimal rate headings on the loan
    // and payment pages.
    QTest::newRow("rate first") << int(RatePage) << none << 1 << 3 << "5.1%";
    // Row 6 is the $100,000 loan, and column 3 is the $632.19 payment.
    QTest::newRow("rate row 6 column 3") << int(RatePage) << none << 6 << 3 << "4.49%";
    QTest::newRow("rate base") << int(RatePage) << none << 6 << 7 << "11%";
    QTest::newRow("rate last") << int(RatePage) << none << 11 << 12 << "16.9%";
    // 246 periods in the cells too: over 240 the same payment would be about 10.9 %.
    QTest::newRow("rate base, 20.5 years") << int(RatePage) << QStringList{"txtNOY=20.5"} << 6 << 7 << "11%";
    // Payments that repay less than the loan: the rate is negative.
    QTest::newRow("rate negative, first") << int(RatePage) << QStringList{"txtIPB=200"} << 1 << 3 << "-4.9%";
    QTest::newRow("rate negative, row 6") << int(RatePage) << QStringList{"txtIPB=200"} << 6 << 3 << "-5.34%";
    QTest::newRow("rate negative, last") << int(RatePage) << QStringList{"txtIPB=200"} << 11 << 3 << "-5.75%";
    // With a $250 step, column 3 is 1,032.19 - 4 × 250 = $32.19, so the rate falls much further
    // below zero.
    QTest::newRow("rate strongly negative, first")
        << int(RatePage) << QStringList{"txtIPB=250"} << 1 << 3 << "-19.23%";
    QTest::newRow("rate strongly negative, last")
        << int(RatePage) << QStringList{"txtIPB=250"} << 11 << 3 << "-19.87%";
    // With a $240 step, column 3 is 1,032.19 - 4 × 240 = $72.19.
    QTest::newRow("rate negative, step 240")
        << int(RatePage) << QStringList{"txtIPB=240"} << 1 << 3 << "-13.84%";
    // No rate exists for a negative payment, nor for a loan of 0 or below.
    QTest::newRow("rate, negative payment, row 1")
        << int(RatePage) << QStringList{"txtIPB=300"} << 1 << 3 << "N/A";
    QTest::newRow("rate, negative payment, row 6")
        << int(RatePage) << QStringList{"txtIPB=300"} << 6 << 3 << "N/A";
    QTest::newRow("rate, positive payment beside it")
        << int(RatePage) << QStringList{"txtIPB=300"} << 6 << 7 << "11%";
    // With a $20,000 loan step, row 1 is 100,000 - 5 × 20,000 = 0.
    QTest::newRow("rate, loan 0") << int(RatePage) << QStringList{"txtILA=20000"} << 1 << 7 << "N/A";
    // With a $25,000 loan step, row 1 is -25,000, which gives N/A even in column 12, the largest
    // payment.
    QTest::newRow("rate, negative loan") << int(RatePage) << QStringList{"txtILA=25000"} << 1 << 12 << "N/A";
    QTest::newRow("rate, 0 years") << int(RatePage) << QStringList{"txtNOY=0"} << 6 << 7 << "N/A";
    // Term cells are counts of months, written in the currency format. Row 5 is the payment
    // 932.19, and column 3 is the $96,000 loan.
    QTest::newRow("term row 5 first") << int(TermPage) << none << 5 << 3 << "$315.91";
    QTest::newRow("term row 5 column 8") << int(TermPage) << none << 5 << 8 << "$546.67";
    // The base cell is the 240 months of 20 years.
    QTest::newRow("term base") << int(TermPage) << none << 6 << 7 << "$240.00";
    QTest::newRow("term last") << int(TermPage) << none << 11 << 12 << "$108.42";
    // With 25 years, the base payment of 980.11 takes 25 × 12 = 300 months.
    QTest::newRow("term base, 25 years") << int(TermPage) << QStringList{"txtNOY4=25"} << 6 << 7 << "$300.00";
    // Term cells use the kept rate, while the row headings come from the interest rate. At 12%,
    // the 11% payment of 1,032.19 takes longer to repay.
    QTest::newRow("term base, kept rate 12")
        << int(TermPage) << QStringList{"txtKRA=12"} << 6 << 7 << "$348.51";
    // A kept rate that does not convert counts as 0: the loan over the payment.
    QTest::newRow("term base, kept rate abc")
        << int(TermPage) << QStringList{"txtKRA=abc"} << 6 << 7 << "$96.88";

    // Every input away from its default, each page's years box its own. Worked by hand from
    // the annuity formulas, with every heading rounded to its text before it is read back.
    const QStringList odd{"txtBond=347250", "txtIR=9.85",   "txtYears=23", "txtIPB=75",
                          "txtRB=0.35",     "txtILA=2500",  "txtKRA=10.4", "txtNOY=23",
                          "txtNOY2=25",     "txtNOY3=23.5", "txtNOY4=18"};
    QTest::newRow("odd, rate first") << int(RatePage) << odd << 1 << 3 << "9.03%";
    QTest::newRow("odd, rate base") << int(RatePage) << odd << 6 << 7 << "9.85%";
    QTest::newRow("odd, rate last") << int(RatePage) << odd << 11 << 12 << "10.89%";
    // Row 11 is 9.85 + 5 × 0.35 = 11.60%.
    QTest::newRow("odd, loan row heading") << int(LoanPage) << odd << 11 << 2 << "11.60%";
    QTest::newRow("odd, loan first") << int(LoanPage) << odd << 1 << 3 << "$352,381.37";
    QTest::newRow("odd, loan base") << int(LoanPage) << odd << 6 << 7 << "$340,160.13";
    QTest::newRow("odd, loan last") << int(LoanPage) << odd << 11 << 12 << "$336,026.33";
    QTest::newRow("odd, payment first") << int(PaymentPage) << odd << 1 << 3 << "$2,697.78";
    QTest::newRow("odd, payment base") << int(PaymentPage) << odd << 6 << 7 << "$3,183.82";
    QTest::newRow("odd, payment last") << int(PaymentPage) << odd << 11 << 12 << "$3,740.49";
    // Row 1 is the term page's base payment for 18 years, less five $75 steps.
    QTest::newRow("odd, term row heading") << int(TermPage) << odd << 1 << 2 << "3,063.52";
    QTest::newRow("odd, term row 1 column 9") << int(TermPage) << odd << 1 << 9 << "$655.66";
    // Column 9 is the loan 347,250 + 2 × 2,500 = 352,250, whose month's interest at 10.4% is
    // 3,052.83, below the 3,063.52 payment. Column 10 is 354,750, whose month's interest is
    // 3,074.50, so the payment never repays it.
    QTest::newRow("odd, term row 1 column 10") << int(TermPage) << odd << 1 << 10 << "N/A";
    QTest::newRow("odd, term base") << int(TermPage) << odd << 6 << 7 << "$241.19";
    QTest::newRow("odd, term last") << int(TermPage) << odd << 11 << 12 << "$197.17";
}

void tst_SensitivityEngine::cells()
{
    QFETCH(int, page);
    QFETCH(QStringList, setup);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, expected);

    MemoryForm form;
    apply(form, setup);
    form.calculate();
    // Every page is filled with GridRows rows whatever the inputs.
    QCOMPARE(form.grid(Page(page)).rows.size(), std::size_t(GridRows));
    QCOMPARE(form.grid(Page(page)).CellText(row, column), expected);
}

void tst_SensitivityEngine::termRowsBelowInterest()
{
    MemoryForm form;
    form.calculate();
    const MemoryGrid &grid = form.grid(TermPage);
    // Payments below a month's interest on every loan: no number of months.
    for (int row = 1; row <= 4; ++row) {
        for (int column = 3; column <= GridColumns; ++column)
            QCOMPARE(grid.CellText(row, column), QStringLiteral("N/A"));
    }
    // Row 5 pays 932.19. Column 8's $101,000 loan charges 925.83 a month and can be repaid, but
    // column 9's $102,000 loan charges 935.00 and cannot.
    for (int column = 9; column <= GridColumns; ++column)
        QCOMPARE(grid.CellText(5, column), QStringLiteral("N/A"));

    // A loan of 0 takes 0 months, shown as "N/A" too.
    MemoryForm zero;
    // Column 3 is then 100,000 less four steps of 25,000, a loan of 0.
    zero.set(Box::txtILA, QStringLiteral("25000"));
    zero.calculate();
    for (int row = 1; row <= GridRows; ++row)
        QCOMPARE(zero.grid(TermPage).CellText(row, 3), QStringLiteral("N/A"));
}

void tst_SensitivityEngine::termNegativePayments()
{
    // A negative payment "repays" in a negative number of months, shown as it comes.
    MemoryForm form;
    form.set(Box::txtIPB, QStringLiteral("300"));
    form.calculate();
    const MemoryGrid &grid = form.grid(TermPage);
    // Row 1's payment is 1,032.19 - 5 × 300 = -467.81.
    QCOMPARE(NumberText::parse(grid.CellText(1, 2)), std::optional<double>(-467.81));
    QCOMPARE(NumberText::parse(grid.CellText(1, 3)), std::optional<double>(-115.97));
    QCOMPARE(NumberText::parse(grid.CellText(1, 7)), std::optional<double>(-118.91));
}

void tst_SensitivityEngine::rowColours_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QList<int>>("baseRows");

    // With the defaults, row 6 matches the base value exactly on every page.
    for (int page = 0; page < PageCount; ++page)
        QTest::addRow("page %d", page) << page << QStringList() << QList<int>{6};
    // Row 6 then reads 11.01%, as rowHeadings shows, so no row matches the 11% rate and no row
    // gets the base colour.
    QTest::newRow("loan, step 0.125") << int(LoanPage) << QStringList{"txtRB=0.125"} << QList<int>();
    QTest::newRow("payment, step 0.125") << int(PaymentPage) << QStringList{"txtRB=0.125"} << QList<int>();
    // Row 6 reads 5.20 % but holds 5.1 + 0.1, the double just below 5.2.
    QTest::newRow("loan, 5.2 by 0.1")
        << int(LoanPage) << QStringList{"txtIR=5.2", "txtRB=0.1"} << QList<int>();
    // Every row equals the rate, so all eleven rows get the base colour.
    QTest::newRow("loan, step 0") << int(LoanPage) << QStringList{"txtRB=0"}
                                  << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Uneven steps, so the test expects no row to equal the bond and no row to get the base
    // colour.
    QTest::newRow("rate, loan step 333.33") << int(RatePage) << QStringList{"txtILA=333.33"} << QList<int>();
    QTest::newRow("term, payment step 33.33") << int(TermPage) << QStringList{"txtIPB=33.33"} << QList<int>();
    // As termPaymentStepNotANumber shows, every row then holds 105,000.00, which matches no
    // payment.
    QTest::newRow("term, payment step abc") << int(TermPage) << QStringList{"txtIPB=abc"} << QList<int>();
}

void tst_SensitivityEngine::rowColours()
{
    QFETCH(int, page);
    QFETCH(QStringList, setup);
    QFETCH(QList<int>, baseRows);

    MemoryForm form;
    apply(form, setup);
    form.calculate();
    const MemoryGrid &grid = form.grid(Page(page));
    // Zero errors means every colour was set after the rows it names were added.
    QCOMPARE(grid.errors, 0);
    for (int row = 1; row <= GridRows; ++row) {
        // A base row gets BaseLineColor, any other odd row gets StripeColor, and an even row gets
        // none (-1). With the defaults, row 5 is striped, row 6 is base and row 4 is plain.
        const std::int32_t expected = baseRows.contains(row) ? BaseLineColor : row % 2 ? StripeColor : -1;
        QVERIFY2(grid.rowColour(row) == expected, qPrintable(QStringLiteral("row %1").arg(row)));
    }
    // The base column and cell are marked whether or not a row matched.
    QCOMPARE(grid.columnColours, (std::map<int, std::int32_t>{{7, BaseLineColor}}));
    QCOMPARE(grid.cellColours, (std::map<std::pair<int, int>, std::int32_t>{{{6, 7}, BaseCellColor}}));
    QCOMPARE(grid.bold, (std::set<std::pair<int, int>>{{6, 7}}));
}

void tst_SensitivityEngine::termPaymentStepNotANumber()
{
    MemoryForm form;
    form.set(Box::txtIPB, QStringLiteral("abc"));
    form.calculate();
    // The rows keep the running value the headings left: the bond plus five loan steps.
    QCOMPARE(rowHeadingTexts(form.grid(TermPage)), QStringList(11, QStringLiteral("105,000.00")));
}

void tst_SensitivityEngine::calculateAllOrderAndConversions_data()
{
    QTest::addColumn<QStringList>("setup");
    QTest::addColumn<QStringList>("filled");

    // The log names the grids in the order their rows were cleared, so this row also fixes the
    // fill order.
    QTest::newRow("defaults") << QStringList() << QStringList{"Loan", "Rate", "PMT", "Term"};
    // An interest rate that does not convert refills no grid.
    QTest::newRow("rate abc") << QStringList{"txtIR=abc"} << QStringList();
    // A payment step that does not convert, or is empty, refills only the payment and term pages.
    QTest::newRow("payment step abc") << QStringList{"txtIPB=abc"} << QStringList{"PMT", "Term"};
    QTest::newRow("payment step empty") << QStringList{"txtIPB="} << QStringList{"PMT", "Term"};
}

void tst_SensitivityEngine::calculateAllOrderAndConversions()
{
    QFETCH(QStringList, setup);
    QFETCH(QStringList, filled);

    MemoryForm form;
    form.calculate(); // every page shows the defaults
    // Clears the log so that only the second calculation's clears are compared.
    form.log.clear();
    const std::vector<QStringList> loanRows = form.grid(LoanPage).rows;
    const QString loanPayment = form.text(Box::txtMP2);
    apply(form, setup);
    // A new bond changes every page's values, so any page that is not refilled still shows its
    // earlier rows and summary.
    form.set(Box::txtBond, QStringLiteral("200000"));
    form.calculate();
    QCOMPARE(form.log, filled);
    // For pages left out, the loan page's rows and payment summary must be untouched.
    if (!filled.contains(QStringLiteral("Loan"))) {
        QCOMPARE(form.grid(LoanPage).rows, loanRows);
        QCOMPARE(form.text(Box::txtMP2), loanPayment);
    }
}

void tst_SensitivityEngine::calculateAllZeroForUnconvertible_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("expected");

    // A bond that does not convert is 0: no payment, the interest is 0 too.
    QTest::newRow("bond, summary") << "txtBond" << int(LoanPage) << 0 << 0 << "$0.00";
    QTest::newRow("bond, payment cell") << "txtBond" << int(PaymentPage) << 6 << 7 << "$0.00";
    // Years 0: the loan page's cells are worth 0, the payment page's keep 0.
    QTest::newRow("years, loan cell") << "txtYears" << int(LoanPage) << 6 << 7 << "$0.00";
    QTest::newRow("years, payment cell") << "txtYears" << int(PaymentPage) << 11 << 12 << "$0.00";
    // A rate step that does not convert counts as 0, so every row repeats the 11% rate.
    QTest::newRow("rate step, loan row 1") << "txtRB" << int(LoanPage) << 1 << 2 << "11.00%";
    QTest::newRow("rate step, payment row 11") << "txtRB" << int(PaymentPage) << 11 << 2 << "11.00%";
}

void tst_SensitivityEngine::calculateAllZeroForUnconvertible()
{
    QFETCH(QString, box);
    QFETCH(int, page);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, expected);

    MemoryForm form;
    // Only the named box gets the non-numeric text; every other box keeps its default.
    form.set(boxNamed(box), QStringLiteral("not a number"));
    form.calculate();
    // Row 0 selects the page's payment summary box instead of a grid cell.
    if (row == 0)
        QCOMPARE(form.text(pageBoxes(Page(page)).payment), expected);
    else
        QCOMPARE(form.grid(Page(page)).CellText(row, column), expected);
}

void tst_SensitivityEngine::prepaint()
{
    MemoryForm form;
    // A heading set beforehand, to show that prepainting leaves the headings alone.
    for (MemoryGrid &grid : form.grids)
        grid.SetHeadingText(7, QStringLiteral("kept"));
    PrepaintGrids(form.pointers());
    for (const MemoryGrid &grid : form.grids) {
        QCOMPARE(grid.errors, 0);
        QCOMPARE(grid.rows.size(), std::size_t(GridRows));
        for (int row = 1; row <= GridRows; ++row) {
            // Each prepainted row holds its number and a single space in every other column.
            QStringList expected(GridColumns, QStringLiteral(" "));
            expected[0] = QString::number(row);
            QCOMPARE(grid.rows[std::size_t(row - 1)], expected);
            const std::int32_t colour = row == 6 ? BaseLineColor : row % 2 ? StripeColor : -1;
            QCOMPARE(grid.rowColour(row), colour);
        }
        QCOMPARE(grid.columnColours, (std::map<int, std::int32_t>{{7, BaseLineColor}}));
        QCOMPARE(grid.cellColours, (std::map<std::pair<int, int>, std::int32_t>{{{6, 7}, BaseCellColor}}));
        // Prepainting marks no cell bold, though it sets the base colours.
        QVERIFY(grid.bold.empty());
        QCOMPARE(grid.HeadingText(7), QStringLiteral("kept"));
    }
}

void tst_SensitivityEngine::refillLeavesOnlyItsOwnColours()
{
    MemoryForm form;
    form.calculate();
    // A zero step colours every loan-page row as a base row.
    form.set(Box::txtRB, QStringLiteral("0"));
    form.calculate();
    // A step of 0.125 matches no row, so any base colour still showing could only come from the
    // previous fill; clearing the rows must have dropped it.
    form.set(Box::txtRB, QStringLiteral("0.125"));
    form.calculate();
    const MemoryGrid &grid = form.grid(LoanPage);
    QCOMPARE(grid.rows.size(), std::size_t(GridRows));
    for (int row = 1; row <= GridRows; ++row)
        QCOMPARE(grid.rowColour(row), row % 2 ? StripeColor : -1);
}

void tst_SensitivityEngine::commaLocale()
{
    // Headings are read back in the locale that wrote them.
    TestSupport::LocaleGuard southAfrica;
    MemoryForm form;
    // The step is typed in the comma format of this locale.
    form.set(Box::txtRB, QStringLiteral("0,125"));
    form.calculate();
    const MemoryGrid &loan = form.grid(LoanPage);
    QCOMPARE(loan.CellText(1, 2), QStringLiteral("10,38%"));
    QCOMPARE(loan.CellText(7, 2), QStringLiteral("11,13%"));
    QCOMPARE(loan.CellText(11, 2), QStringLiteral("11,63%"));
    // Only checks that the cell parses to a plausible loan.
    QCOMPARE(NumberText::parse(loan.CellText(1, 3)).value_or(0) > 60000, true);
    const MemoryGrid &rate = form.grid(RatePage);
    QCOMPARE(rate.CellText(1, 3), QStringLiteral("5,1%"));
    QCOMPARE(rate.CellText(6, 7), QStringLiteral("11%"));
    const MemoryGrid &term = form.grid(TermPage);
    QCOMPARE(term.CellText(11, 2), QStringLiteral("1\u00A0532,19"));
    QCOMPARE(term.rowColour(6), BaseLineColor);
    // The base cell still reads back as 240 months.
    QCOMPARE(NumberText::parse(term.CellText(6, 7)), std::optional<double>(240.0));
}

void tst_SensitivityEngine::columnWidths_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QList<double>>("widths");
    QTest::addColumn<double>("sum");

    const QList<double> wide = {0,     1195.9, 955.9, 955.9, 955.9, 955.9,
                                955.9, 955.9,  955.9, 955.9, 955.9, 1005.9};
    QTest::newRow("ListView1") << int(RatePage) << wide << 10805.0;
    QTest::newRow("ListView2") << int(LoanPage) << QList<double>{0,     935.9, 975.9, 975.9, 975.9, 975.9,
                                                                 955.9, 975.9, 975.9, 975.9, 975.9, 1005.9}
                               << 10705.0;
    QTest::newRow("ListView3") << int(PaymentPage) << wide << 10805.0;
    QTest::newRow("ListView4") << int(TermPage) << wide << 10805.0;
}

void tst_SensitivityEngine::columnWidths()
{
    QFETCH(int, page);
    QFETCH(QList<double>, widths);
    QFETCH(double, sum);

    double total = 0;
    for (int column = 1; column <= GridColumns; ++column) {
        // Every column is measured against a total width of 11175.
        const double width = columnWidth(Page(page), column, 11175.0f);
        QVERIFY2(std::fabs(width - widths.at(column - 1)) < 0.01, qPrintable(QString::number(column)));
        total += width;
        // Column 1 has alignment 0, and every other column has 1.
        QCOMPARE(columnAlignment(column), column == 1 ? 0 : 1);
        // Only column 2 has a header text, the page's corner text.
        QCOMPARE(columnHeaderText(Page(page), column), column == 2 ? cornerText(Page(page)) : QString());
    }
    QVERIFY(std::fabs(total - sum) < 0.01);
}

void tst_SensitivityEngine::stepInputs_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("ila");
    QTest::addColumn<bool>("rb");
    QTest::addColumn<bool>("ipb");
    QTest::addColumn<bool>("kra");

    // Tabs 0 to 3 are the rate, loan, payment and term pages. Each row lists which of the four
    // step flags the tab's state sets.
    QTest::newRow("rate") << 0 << true << true << false << true << false;
    QTest::newRow("loan") << 1 << true << false << true << true << false;
    QTest::newRow("payment") << 2 << true << true << true << false << false;
    QTest::newRow("term") << 3 << true << true << false << true << true;
    // Tabs outside 0..3 yield no state.
    QTest::newRow("4") << 4 << false << false << false << false << false;
    QTest::newRow("-1") << -1 << false << false << false << false << false;
}

void tst_SensitivityEngine::stepInputs()
{
    QFETCH(int, tab);
    QFETCH(bool, known);
    QFETCH(bool, ila);
    QFETCH(bool, rb);
    QFETCH(bool, ipb);
    QFETCH(bool, kra);

    const auto state = stepInputsFor(tab);
    QCOMPARE(state.has_value(), known);
    if (!state)
        return;
    QCOMPARE(state->ila, ila);
    QCOMPARE(state->rb, rb);
    QCOMPARE(state->ipb, ipb);
    QCOMPARE(state->kra, kra);
}

void tst_SensitivityEngine::leaveChecks_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("newText"); // "-": the text stays
    QTest::addColumn<QString>("kraText"); // "-": txtKRA stays

    // Message codes compared as ints. none means the text passes its check.
    const int none = int(LeaveMessage::None), a = int(LeaveMessage::InvalidValue),
              b = int(LeaveMessage::YearsRange), c = int(LeaveMessage::RateStepRange);
    // The main years box accepts 0 to 40, including fractions such as 20.5. 41 and -1 are out of
    // range, but 40000 is reported as an invalid value, not a range error.
    QTest::newRow("years 0") << "txtYears"
                             << "0" << none << "-"
                             << "-";
    QTest::newRow("years 40") << "txtYears"
                              << "40" << none << "-"
                              << "-";
    QTest::newRow("years 41") << "txtYears"
                              << "41" << b << "-"
                              << "-";
    QTest::newRow("years -1") << "txtYears"
                              << "-1" << b << "-"
                              << "-";
    QTest::newRow("years 40000") << "txtYears"
                                 << "40000" << a << "-"
                                 << "-";
    QTest::newRow("years 20.5") << "txtYears"
                                << "20.5" << none << "-"
                                << "-";
    QTest::newRow("years abc") << "txtYears"
                               << "abc" << a << "-"
                               << "-";
    // The page years boxes accept 1 to 40, so 0 is out of range here though the main years box
    // takes it. An empty box is invalid.
    for (const char *box : {"txtNOY", "txtNOY2", "txtNOY3", "txtNOY4"}) {
        QTest::addRow("%s 0", box) << box << "0" << b << "-"
                                   << "-";
        QTest::addRow("%s 1", box) << box << "1" << none << "-"
                                   << "-";
        QTest::addRow("%s 40", box) << box << "40" << none << "-"
                                    << "-";
        QTest::addRow("%s 41", box) << box << "41" << b << "-"
                                    << "-";
        QTest::addRow("%s empty", box) << box << "" << a << "-"
                                       << "-";
    }
    // The rate step accepts 0 to 20 inclusive. A negative step gets the range message, while text
    // that is not a number gets the invalid-value message.
    QTest::newRow("rate step 20") << "txtRB"
                                  << "20" << none << "-"
                                  << "-";
    QTest::newRow("rate step 0") << "txtRB"
                                 << "0" << none << "-"
                                 << "-";
    QTest::newRow("rate step 20.01") << "txtRB"
                                     << "20.01" << c << "-"
                                     << "-";
    QTest::newRow("rate step -0.25") << "txtRB"
                                     << "-0.25" << c << "-"
                                     << "-";
    QTest::newRow("rate step x") << "txtRB"
                                 << "x" << a << "-"
                                 << "-";
    // Money boxes that pass are rewritten in the currency format.
    QTest::newRow("bond 250000") << "txtBond"
                                 << "250000" << none << "$250,000.00"
                                 << "-";
    QTest::newRow("bond empty") << "txtBond"
                                << "" << a << "-"
                                << "-";
    QTest::newRow("bond abc") << "txtBond"
                              << "abc" << a << "-"
                              << "-";
    QTest::newRow("loan step 333.33") << "txtILA"
                                      << "333.33" << none << "$333.33"
                                      << "-";
    QTest::newRow("payment step currency") << "txtIPB"
                                           << "$1,250.50" << none << "$1,250.50"
                                           << "-";
    QTest::newRow("payment step abc") << "txtIPB"
                                      << "abc" << a << "-"
                                      << "-";
    // A valid interest rate also gives the kept-rate box the same text.
    QTest::newRow("rate 12.5") << "txtIR"
                               << "12.5" << none << "-"
                               << "12.5";
    QTest::newRow("rate abc") << "txtIR"
                              << "abc" << a << "-"
                              << "-";
    QTest::newRow("kept rate 12.5") << "txtKRA"
                                    << "12.5" << none << "-"
                                    << "-";
    QTest::newRow("kept rate abc") << "txtKRA"
                                   << "abc" << a << "-"
                                   << "-";
    // A date in month/day/year order passes and is written back unchanged.
    QTest::newRow("date") << "txtDate"
                          << "1/2/2004" << none << "1/2/2004"
                          << "-";
    QTest::newRow("date not a date") << "txtDate"
                                     << "31/31/2004" << a << "-"
                                     << "-";
    QTest::newRow("date text") << "txtDate"
                               << "soon" << a << "-"
                               << "-";
    // A summary box has no check, so any text passes.
    QTest::newRow("summary box") << "txtMP"
                                 << "abc" << none << "-"
                                 << "-";
}

void tst_SensitivityEngine::leaveChecks()
{
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(int, message);
    QFETCH(QString, newText);
    QFETCH(QString, kraText);

    const LeaveResult result = leaveCheck(boxNamed(box), text);
    QCOMPARE(int(result.message), message);
    // An absent optional reads as "-", matching the data rows.
    QCOMPARE(result.newText.value_or(QStringLiteral("-")), newText);
    QCOMPARE(result.kraText.value_or(QStringLiteral("-")), kraText);
}

void tst_SensitivityEngine::defaultsAndReset()
{
    // A fixed date, so the date box's start-up text can be compared exactly.
    MemoryForm form(QDate(2026, 12, 14));
    const QList<QPair<Box, QString>> defaults = {
        {Box::txtBond, "$100,000.00"}, {Box::txtIR, "11"},         {Box::txtYears, "20"},
        {Box::txtDate, "12/14/2026"},  {Box::txtILA, "$1,000.00"}, {Box::txtRB, "0.25"},
        {Box::txtIPB, "$100.00"},      {Box::txtKRA, "11"},        {Box::txtNOY, "20"},
        {Box::txtNOY2, "20"},          {Box::txtNOY3, "20"},       {Box::txtNOY4, "20"},
    };
    for (const auto &[box, text] : defaults)
        QCOMPARE(form.text(box), text);

    form.calculate();
    // Boxes with no leave check, such as the summary boxes, get "changed" first, and then every
    // default box does too, so the reset has to restore everything.
    for (int i = 0; i < BoxCount; ++i) {
        if (!hasLeaveCheck(Box(i)))
            form.set(Box(i), QStringLiteral("changed"));
    }
    for (const auto &entry : defaults)
        form.set(entry.first, QStringLiteral("changed"));
    // The reset restores each start-up text and leaves the summary boxes empty, even though they
    // held calculated values before.
    ResetBoxes(form.boxes, QDate(2026, 12, 14));
    for (const auto &[box, text] : defaults)
        QCOMPARE(form.text(box), text);
    for (int page = 0; page < PageCount; ++page) {
        const PageBoxes own = pageBoxes(Page(page));
        QCOMPARE(form.text(own.payment), QString());
        QCOMPARE(form.text(own.total), QString());
        QCOMPARE(form.text(own.interest), QString());
    }
}

// Runs the tests with no GUI application, since MemoryForm needs no widgets.
QTEST_GUILESS_MAIN(tst_SensitivityEngine)
#include "tst_sensitivityengine.moc"
