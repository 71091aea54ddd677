/*
 * Tests the bond and transfer cost calculations with Qt Test data-driven cases. It checks four
 * step-table lookups at every bound, transfer duty by buyer kind and the assessment fee, then the
 * boxes CalculateBondAndTransferCosts writes. The tables below are the test's own copy of each
 * tariff, and feeTableBoundaries_data walks them so that each bound and the cent past it are both
 * checked. The box cases fill a MapBoxTexts with the price and cash texts, run the calculation and
 * read each box back through boxValue. Each figure is therefore compared with what its shown text
 * converts to, not with an unrounded amount.
 */
#include "Varnholt/calculator/core/BondCosts.h"

#include "Core/NumberText.h"
#include "TestSupport/TestSupport.h"

#include <QTest>
#include <cmath>

using namespace Calculator;

namespace {

// One tariff row: `amount` applies up to and including `upTo`. The closing row, with upTo -1,
// covers every value above the bound before it.
struct Bound {
    double upTo;
    double amount;
};

// The published tables, row by row.
const QList<Bound> BondFeeTable = {
    {50000, 1200},   {100000, 1800},   {150000, 2000},   {200000, 2200}, {250000, 2400},
    {300000, 2700},  {350000, 3000},   {400000, 3400},   {450000, 3700}, {500000, 4000},
    {1000000, 7000}, {2000000, 10000}, {5000000, 19000}, {-1, 26500},
};
// Transfer fees start at a higher first bound than the bond fees (100 000 against 50 000), so the
// two tables cannot share rows.
const QList<Bound> TransferFeeTable = {
    {100000, 2900},   {200000, 3500},   {250000, 3800},   {300000, 4400},   {350000, 4700},
    {400000, 5100},   {450000, 5500},   {500000, 6000},   {600000, 6800},   {700000, 7600},
    {800000, 8400},   {900000, 9200},   {1000000, 10000}, {1100000, 10400}, {1200000, 10800},
    {1300000, 11200}, {1400000, 11600}, {1500000, 12000}, {2000000, 14000}, {-1, 26000},
};
const QList<Bound> TransferLevyTable = {
    {60000, 55}, {150000, 200}, {300000, 260}, {500000, 340}, {1000000, 400}, {-1, 500},
};
// This is the transfer levy table without its first row, so a bond of 55 000 pays 200 where a
// price of 55 000 pays 55.
const QList<Bound> BondLevyTable = {
    {150000, 200}, {300000, 260}, {500000, 340}, {1000000, 400}, {-1, 500},
};

// NaN for a box whose text does not convert: NaN equals nothing, so a comparison against any
// expected number fails instead of passing on a default.
double shown(const BoxTexts &boxes, Box box)
{
    const auto value = boxValue(boxes, box);
    return value ? *value : std::nan("");
}

// Only these two boxes exist beforehand; every other box the calculation reads or writes starts
// empty.
MapBoxTexts boxesWith(const QString &price, const QString &cash)
{
    MapBoxTexts boxes;
    boxes.setText(Box::PurchasePrice, price);
    boxes.setText(Box::CashInvested, cash);
    return boxes;
}

} // namespace

class tst_BondCosts : public QObject {
    Q_OBJECT

private slots:
    void feeTableBoundaries_data();
    void feeTableBoundaries();
    void transferDutyByKind_data();
    void transferDutyByKind();
    void assessmentFee_data();
    void assessmentFee();
    void boxesOfAPurchase_data();
    void boxesOfAPurchase();
    void writeOrder();
    void totalBondReadsTheShownPriceAndCash();
    void unreadableCashKeepsTotalBond();
    void unknownBuyerKindHasNoDuty();

private:
    TestSupport::LocaleGuard m_locale;
};

// For each table: zero and a negative amount take the first row's fee, each bound takes its own
// row's fee, a cent above it takes the next row's, and 1e12 takes the closing fee. Example: the
// bond fee is 1200 at 50 000 and 1800 at 50 000.01.
void tst_BondCosts::feeTableBoundaries_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<double>("amount");
    QTest::addColumn<double>("fee");

    // The position of each table here is the `table` column, which indexes lookUp in
    // feeTableBoundaries, so both lists must keep the same order.
    const QList<QPair<const char *, const QList<Bound> *>> tables = {
        {"bond fee", &BondFeeTable},
        {"transfer fee", &TransferFeeTable},
        {"transfer levy", &TransferLevyTable},
        {"bond levy", &BondLevyTable},
    };
    for (int t = 0; t < tables.size(); ++t) {
        const auto &rows = *tables[t].second;
        const char *name = tables[t].first;
        QTest::addRow("%s zero", name) << t << 0.0 << rows.first().amount;
        QTest::addRow("%s negative", name) << t << -25000.0 << rows.first().amount;
        // r + 1 stops before the closing row, whose -1 bound is not a real boundary and is covered
        // by "far above".
        for (int r = 0; r + 1 < rows.size(); ++r) {
            QTest::addRow("%s at %.0f", name, rows[r].upTo) << t << rows[r].upTo << rows[r].amount;
            QTest::addRow("%s above %.0f", name, rows[r].upTo)
                << t << rows[r].upTo + 0.01 << rows[r + 1].amount;
        }
        QTest::addRow("%s far above", name) << t << 1e12 << rows.last().amount;
    }
}

void tst_BondCosts::feeTableBoundaries()
{
    QFETCH(int, table);
    QFETCH(double, amount);
    QFETCH(double, fee);
    // Same order as the tables list in the data function: bond fee, transfer fee, transfer levy,
    // bond levy.
    double (*const lookUp[])(double) = {bondAttorneyFee, transferAttorneyFee, transferLevy, bondLevy};
    QCOMPARE(lookUp[table](amount), fee);
}

// For a natural person the expected duties fit 5 % of the price above 190 000 up to 330 000 and 8
// % above that. For example, at 400 000: 7000 + 70 000 x 0.08 = 12 600. For a legal person they
// fit 10 % of the price.
void tst_BondCosts::transferDutyByKind_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<double>("duty");

    const QString natural = QStringLiteral("Natural");
    QTest::newRow("natural 0") << 0.0 << natural << 0.0;
    QTest::newRow("natural 190 000") << 190000.0 << natural << 0.0;
    QTest::newRow("natural 190 100") << 190100.0 << natural << 5.0;
    QTest::newRow("natural 300 000") << 300000.0 << natural << 5500.0;
    QTest::newRow("natural 330 000") << 330000.0 << natural << 7000.0;
    QTest::newRow("natural 330 100") << 330100.0 << natural << 7008.0;
    QTest::newRow("natural 400 000") << 400000.0 << natural << 12600.0;
    QTest::newRow("natural 1 000 000") << 1000000.0 << natural << 60600.0;
    QTest::newRow("legal 400 000") << 400000.0 << QStringLiteral("Legal") << 40000.0;
    QTest::newRow("legal 150 000") << 150000.0 << QStringLiteral("Legal") << 15000.0;
}

void tst_BondCosts::transferDutyByKind()
{
    QFETCH(double, price);
    QFETCH(QString, kind);
    QFETCH(double, duty);
    const auto actual = transferDuty(price, kind);
    // Both "Natural" and "Legal" must give a value; only a kind that is not recognised gives none.
    QVERIFY(actual);
    // The failure message prints 17 significant digits, so a result just outside 1e-6 shows how
    // far off it is.
    QVERIFY2(std::fabs(*actual - duty) < 1e-6, qPrintable(QString::number(*actual, 'g', 17)));
}

// The expected fees are 0.2 % of the price (499 000 gives 998), held at 1000 from 500 000 upward.
void tst_BondCosts::assessmentFee_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("fee");
    QTest::newRow("400 000") << 400000.0 << 800.0;
    QTest::newRow("499 000") << 499000.0 << 998.0;
    QTest::newRow("500 000") << 500000.0 << 1000.0;
    QTest::newRow("2 000 000") << 2000000.0 << 1000.0;
}

void tst_BondCosts::assessmentFee()
{
    QFETCH(double, price);
    QFETCH(double, fee);
    const auto items = bondCostItems(price, price, QStringLiteral("Natural"));
    QVERIFY(items.assessmentFee);
    QVERIFY(std::fabs(*items.assessmentFee - fee) < 1e-9);
}

// For the first row, bond costs are 3876 + 800 + 200 + 340 + 228 = 5444 and transfer costs are 19
// 139. Their sum is 24 583, and TotalBond adds that to price less cash: 400 000 - 0 + 24 583 = 424
// 583. With cash above the price, 100 000 - 150 000 + 6087 = -43 913.
void tst_BondCosts::boxesOfAPurchase_data()
{
    QTest::addColumn<QString>("priceText");
    QTest::addColumn<QString>("cashText");
    QTest::addColumn<QString>("kind");
    // txtBRC, txtTCA, txtAssFee, txtTransDuty, txtRegFeeTA, txtRegFeeRA, txtBtotal, txtTTotal,
    // txtBandF, txtTotalPM, TotalBTCosts
    QTest::addColumn<QList<double>>("expected");

    QTest::newRow("defaults, natural person")
        << "400000"
        << "0"
        << "Natural" << QList<double>{3876, 5814, 800, 12600, 340, 340, 5444, 19139, 24583, 424583, 24583};
    QTest::newRow("defaults, legal person")
        << "400000"
        << "0"
        << "Legal" << QList<double>{3876, 5814, 800, 40000, 340, 340, 5444, 46539, 51983, 451983, 51983};
    // The duty follows the price, the bond fee and levy the bond.
    QTest::newRow("300 000 with 150 000 cash")
        << "300000"
        << "150000"
        << "Natural" << QList<double>{2280, 5016, 600, 5500, 260, 200, 3508, 11161, 14669, 164669, 14669};
    // Cash above the price: a negative bond takes the first rows of the bond tables.
    QTest::newRow("cash above the price")
        << "100000"
        << "150000"
        << "Natural" << QList<double>{1368, 3306, 200, 0, 200, 200, 2196, 3891, 6087, -43913, 6087};
    // Both totals end in 0.6 of a cent: each shown total rounds up, their exact sum once.
    // Bond costs 3876 + 800.00612 + 200 + 340 + 228 = 5444.00612; transfer costs
    // 6270 + 40000.306 + 340 + 385 = 46995.306.
    QTest::newRow("a cent between the two sums")
        << "400003.06"
        << "3.06"
        << "Legal" << QList<double>{3876,    6270,     800.01,   40000.31,  340,     340,
                                    5444.01, 46995.31, 52439.31, 452439.31, 52439.32};
}

void tst_BondCosts::boxesOfAPurchase()
{
    QFETCH(QString, priceText);
    QFETCH(QString, cashText);
    QFETCH(QString, kind);
    QFETCH(QList<double>, expected);

    MapBoxTexts boxes = boxesWith(priceText, cashText);
    // The price and bond amount are parsed from the same texts placed in the boxes, so the passed
    // amounts and the shown texts agree, unlike in totalBondReadsTheShownPriceAndCash.
    const double price = *NumberText::parse(priceText);
    const double cash = *NumberText::parse(cashText);
    CalculateBondAndTransferCosts(boxes, price, price - cash, kind);

    // Same order as the `expected` column's values.
    const Box names[] = {Box::BondAttorneyFee, Box::TransferAttorneyFee, Box::AssessmentFee,
                         Box::TransferDuty,    Box::TransferLevy,        Box::BondLevy,
                         Box::BondCostsTotal,  Box::TransferCostsTotal,  Box::BondAndTransferCosts,
                         Box::TotalBond,       Box::TotalCostsAsShown};
    // Exact equality: each expected value must be what the box's rounded text converts to. The
    // failure message names the box and gives its text.
    for (int i = 0; i < expected.size(); ++i)
        QVERIFY2(shown(boxes, names[i]) == expected[i],
                 qPrintable(designName(names[i]) + ": " + boxes.text(names[i])));
    // These four items come out the same in every row, whatever the price, cash or buyer kind.
    QCOMPARE(shown(boxes, Box::InitiationFee), 200.0);
    QCOMPARE(shown(boxes, Box::TransferPostAndPetties), 285.0);
    QCOMPARE(shown(boxes, Box::BondPostAndPetties), 228.0);
    QCOMPARE(shown(boxes, Box::ValuationCertificate), 100.0);
}

// Checks the sequence of writes: the two inputs set by boxesWith come first, then each computed
// box, each written once.
void tst_BondCosts::writeOrder()
{
    MapBoxTexts boxes = boxesWith(QStringLiteral("400000"), QStringLiteral("0"));
    CalculateBondAndTransferCosts(boxes, 400000, 400000, QStringLiteral("Natural"));
    const QList<Box> expected = {Box::PurchasePrice,
                                 Box::CashInvested,
                                 Box::AssessmentFee,
                                 Box::BondAttorneyFee,
                                 Box::TransferAttorneyFee,
                                 Box::InitiationFee,
                                 Box::TransferDuty,
                                 Box::TransferLevy,
                                 Box::BondLevy,
                                 Box::TransferPostAndPetties,
                                 Box::BondPostAndPetties,
                                 Box::TransferCostsTotal,
                                 Box::ValuationCertificate,
                                 Box::BondCostsTotal,
                                 Box::BondAndTransferCosts,
                                 Box::TotalBond,
                                 Box::TotalCostsAsShown};
    QCOMPARE(boxes.writeOrder(), expected);
    // The combined figure's text must be exactly the currency text of 24 583, not just a text that
    // converts to it.
    QCOMPARE(boxes.text(Box::BondAndTransferCosts), NumberText::currency(24583).value());
}

// The total bond amount comes from the texts of the price and cash boxes, not from the
// amounts the caller passed.
void tst_BondCosts::totalBondReadsTheShownPriceAndCash()
{
    MapBoxTexts boxes = boxesWith(QStringLiteral("400000"), QStringLiteral("10000"));
    CalculateBondAndTransferCosts(boxes, 400000, 400000, QStringLiteral("Natural"));
    // The bond passed in is 400 000, yet the box shows 400 000 - 10 000 + 24 583 = 414 583, taken
    // from the price and cash texts.
    QCOMPARE(shown(boxes, Box::TotalBond), 414583.0);
}

void tst_BondCosts::unreadableCashKeepsTotalBond()
{
    MapBoxTexts boxes = boxesWith(QStringLiteral("400000"), QStringLiteral("abc"));
    boxes.setText(Box::TotalBond, QStringLiteral("earlier"));
    CalculateBondAndTransferCosts(boxes, 400000, 400000, QStringLiteral("Natural"));
    // The cash text does not convert, so TotalBond keeps its previous text, while the costs total,
    // which needs no cash, is still written.
    QCOMPARE(boxes.text(Box::TotalBond), QStringLiteral("earlier"));
    QCOMPARE(shown(boxes, Box::TotalCostsAsShown), 24583.0);
}

void tst_BondCosts::unknownBuyerKindHasNoDuty()
{
    // Buyer kinds match case-sensitively: lowercase "natural" gives no duty.
    QVERIFY(!transferDuty(400000, QStringLiteral("natural")));
    MapBoxTexts boxes = boxesWith(QStringLiteral("400000"), QStringLiteral("0"));
    boxes.setText(Box::TransferDuty, QStringLiteral("earlier"));
    CalculateBondAndTransferCosts(boxes, 400000, 400000, QStringLiteral("natural"));
    QCOMPARE(boxes.text(Box::TransferDuty), QStringLiteral("earlier"));
    // With no duty, TransferDuty keeps its previous text and the transfer total leaves the duty
    // out: 19 139 - 12 600 = 6539.
    QCOMPARE(shown(boxes, Box::TransferCostsTotal), 19139.0 - 12600.0);
}

// Runs the slots without a GUI application. The moc include below is needed because the Q_OBJECT
// class is declared in this .cpp.
QTEST_GUILESS_MAIN(tst_BondCosts)
#include "tst_bondcosts.moc"
