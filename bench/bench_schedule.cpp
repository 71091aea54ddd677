/*
 * Times BuildPaymentSchedule alone, with no window: a BoxTexts subclass keeps the box texts in an
 * array, loanOver fills them for a loan of the given length, and each data row supplies the years,
 * the strategy set and the row count expected. The locale is set once in initTestCase, before any
 * data row runs, so every row formats its texts under the same locale. Only the schedule of the
 * last benchmark pass is checked.
 */
#include "Varnholt/calculator/core/PaymentSchedule.h"

#include "Core/NumberText.h"

#include <QLocale>
#include <QTest>

// Lets Strategies be a column type for QTest::addColumn and QFETCH.
Q_DECLARE_METATYPE(Calculator::Strategies)

using namespace Calculator;

namespace {

// Boxes as plain texts, as cheap as the window's own text boxes are to read and write.
class PlainBoxes : public BoxTexts {
public:
    QString text(Box box) const override { return m_texts[std::size_t(box)]; }
    void setText(Box box, const QString &text) override { m_texts[std::size_t(box)] = text; }

private:
    // One text per Box, indexed by the enum's value cast to size_t.
    std::array<QString, BoxCount> m_texts;
};

// The boxes of a bond of 424 583 at 11 %, 4 382.50 a month, started on 2004/01/01.
PlainBoxes loanOver(int years)
{
    PlainBoxes boxes;
    boxes.setText(Box::TotalBond, *NumberText::currency(424583));
    boxes.setText(Box::MonthlyPayment, *NumberText::currency(4382.50));
    boxes.setText(Box::PaymentCount, QString::number(years * 12));
    boxes.setText(Box::LoanYears, QString::number(years));
    boxes.setText(Box::InterestRate, QStringLiteral("11"));
    // The total follows the years: for 20 years it is 240 × 4 382.50 = 1 051 800.
    boxes.setText(Box::TotalCost, *NumberText::currency(years * 12 * 4382.50));
    boxes.setText(Box::StartDate, NumberText::date(QDate(2004, 1, 1)));
    boxes.setText(Box::SinglePaymentAmount, *NumberText::currency(2000));
    boxes.setText(Box::SinglePaymentNumber, QStringLiteral("25"));
    boxes.setText(Box::SalaryIncrease, QStringLiteral("10"));
    boxes.setText(Box::AdditionalPayment, QStringLiteral("2000"));
    boxes.setText(Box::BonusPayment, QStringLiteral("2000"));
    return boxes;
}

Strategies all()
{
    // Brace initialization sets the eight flags true in their declared order.
    return {true, true, true, true, true, true, true, true};
}

// Every flag on except biweekly and doubleMonthlyPayment.
Strategies sixCombinable()
{
    Strategies on = all();
    on.biweekly = false;
    on.doubleMonthlyPayment = false;
    return on;
}

} // namespace

class BenchSchedule : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::SouthAfrica)); }
    void schedule_data();
    void schedule();
};

void BenchSchedule::schedule_data()
{
    QTest::addColumn<int>("years");
    QTest::addColumn<Strategies>("on");
    QTest::addColumn<int>("rows");
    // For monthly rows the count is years × 12, so 20 years gives 240 and 50 years gives 600.
    QTest::newRow("design inputs, 20 years monthly") << 20 << Strategies{} << 240;
    QTest::newRow("50 years monthly, six strategies") << 50 << sixCombinable() << 600;
    QTest::newRow("10 years biweekly, all boxes") << 10 << all() << 260;
    QTest::newRow("25 years biweekly, all boxes") << 25 << all() << 652;
    QTest::newRow("50 years biweekly, all boxes") << 50 << all() << 1304;
}

// The schedule engine alone: every row's figures, its eight texts, colour and chart cells.
void BenchSchedule::schedule()
{
    QFETCH(int, years);
    QFETCH(Strategies, on);
    QFETCH(int, rows);
    PlainBoxes boxes = loanOver(years);
    PaymentSchedule result;
    QBENCHMARK
    {
        result = BuildPaymentSchedule(boxes, on);
    }
    // Checked after the benchmark, so only the last schedule built is compared.
    QCOMPARE(result.rows.size(), rows);
}

QTEST_GUILESS_MAIN(BenchSchedule)
#include "bench_schedule.moc"
