/*
 * Checks calculateTaxes and its helpers without a window, putting box texts in and reading box
 * texts out. defaults() gives the window's opening inputs as text, and byName turns a TaxResults
 * into a map from box name to text, so every check and failure message names its box. The tables
 * cover the documented default figures, single input changes worked by hand, which boxes stay
 * empty when an input fails, and the growth rate, percentage reading, leave checks and rate
 * normalising on their own. Expected texts are in en_ZA form, and the rounding of each shown
 * figure carries into the figures read back from it.
 */
#include "Brenvolt/core/TaxCalculation.h"
#include "Brenvolt/tests/DocumentedFigures.h"
#include "TestSupport/TestSupport.h"

#include <QtTest>

using namespace Brenvolt;

namespace {

using BrenvoltTests::rand;

// The window's opening inputs as its boxes show them; the currency texts parse back to 380000,
// 600000 and 20000, and the three rate rows are the shared defaults.
TaxInputs defaults()
{
    TaxInputs in;
    in.PP = rand("R380 000,00");
    in.SP = rand("R600 000,00");
    in.Years = QStringLiteral("1");
    in.MCE = rand("R20 000,00");
    in.MTR2 = Defaults::MarginalRates;
    in.TA2 = Defaults::TaxableAmounts;
    in.MTR = Defaults::MarginalRates;
    return in;
}

// Every box by its name, so a failure says which box it was.
QMap<QString, QString> byName(const TaxResults &r)
{
    // The five single boxes; the eight rows of three are added below.
    QMap<QString, QString> boxes{{QStringLiteral("txtProfit"), r.Profit},
                                 {QStringLiteral("txtPL2"), r.PL2},
                                 {QStringLiteral("txtGPC"), r.GPC},
                                 {QStringLiteral("txtPropGrowth"), r.PropGrowth},
                                 {QStringLiteral("txtPL"), r.PL}};
    // A row's box names are its name plus 1 to 3, as in txtCGT1..3, with column k giving number k
    // + 1.
    const auto add = [&boxes](const char *name, const ColumnTexts &row) {
        for (int k = 0; k < Columns; ++k)
            boxes.insert(QString::fromLatin1(name) + QString::number(k + 1), row[k]);
    };
    add("txtCGT", r.CGT);
    add("txt2As", r.As2);
    add("txtSP", r.SP);
    add("txt2Gat", r.Gat2);
    add("txtTP", r.TP);
    add("txtAS", r.AS);
    add("txtSPaT", r.SPaT);
    add("txtGaT", r.GaT);
    // 29 entries in all: 5 single boxes and 8 rows of 3.
    return boxes;
}

using Expected = QMap<QString, QString>;

} // namespace

class tst_TaxCalculation : public QObject {
    Q_OBJECT

private slots:
    void defaultsGiveTheDocumentedFigures();
    void figures_data();
    void figures();
    void failedStepsLeaveEmptyBoxes_data();
    void failedStepsLeaveEmptyBoxes();
    void growth_data();
    void growth();
    void percentOf_data();
    void percentOf();
    void leaveChecks_data();
    void leaveChecks();
    void normalisedPercent_data();
    void normalisedPercent();

private:
    // Held for the life of the test object; normalisedPercent pins a locale of its own per row on
    // top of it.
    TestSupport::LocaleGuard m_locale;
};

void tst_TaxCalculation::defaultsGiveTheDocumentedFigures()
{
    const auto boxes = byName(calculateTaxes(defaults()));
    const auto expected = BrenvoltTests::documentedFigures();
    // All 29 boxes must come back, so a result field left out of byName shows up here.
    QCOMPARE(boxes.size(), 29);
    // A mismatch names the box, what it got and what was documented.
    for (const auto &[name, text] : expected)
        QVERIFY2(boxes.value(name) == text, qPrintable(name + ": " + boxes.value(name) + " != " + text));
}

// Changes to the default inputs and the boxes they must give; the boxes not named are not
// checked.
void tst_TaxCalculation::figures_data()
{
    QTest::addColumn<TaxInputs>("inputs");
    QTest::addColumn<Expected>("expected");

    // Each row starts again from defaults(), so only the changes it makes are tested; the last row
    // sets every input itself.
    TaxInputs in = defaults();
    in.Years = QStringLiteral("2");
    // (600000 / 380000)^(1/2) - 1 and (580000 / 380000)^(1/2) - 1.
    QTest::newRow("two years") << in
                               << Expected{{"txtGPC", "25,6562"},
                                           {"txtPropGrowth", "25,6562"},
                                           {"txt2Gat1", "23,54%"}};

    in = defaults();
    in.Years = QStringLiteral("1,5"); // a half goes to the even whole number: 2 years
    QTest::newRow("term rounded half to even") << in << Expected{{"txtGPC", "25,6562"}};

    in = defaults();
    // The third text has a blank before "%", still read as 35 %; each gives 0.35 x 220000 = 77000,
    // a share of 77000 / 220000 = 35%.
    in.MTR = {QStringLiteral("35"), QStringLiteral("35%"), QStringLiteral("35 %")};
    QTest::newRow("income rate without %") << in
                                           << Expected{{"txtTP1", rand("R77 000,00")},
                                                       {"txtTP2", rand("R77 000,00")},
                                                       {"txtTP3", rand("R77 000,00")},
                                                       {"txtAS1", "35%"}};

    in = defaults();
    in.MTR[0] = QStringLiteral("33,33333%");
    // 0.3333333 x 220000 = 73333.326 shows as 73 333,33; the percentage is that shown tax over
    // the gain, to 15 significant digits and not rounded.
    QTest::newRow("income percentage not rounded")
        << in << Expected{{"txtTP1", rand("R73 333,33")}, {"txtAS1", "33,3333318181818%"}};

    in = defaults();
    in.MTR2[0] = QStringLiteral("33,3333%");
    // 200000 x 0.333333 x 0.25 = 16666.65 to the cent; 8.333325 % rounds to 2 decimals.
    QTest::newRow("cgt percentage rounded")
        << in << Expected{{"txtCGT1", rand("R16 666,65")}, {"txt2As1", "8,33%"}};

    in = defaults();
    in.SP = QStringLiteral("600000,12345");
    // The selling price is held to four decimals (600000.1234, the half to the even digit);
    // the tax 0.4 x 220000.1234 = 88000.04936 shows as 88 000,05 and that text is taken
    // off in fixed point: 512000.0734.
    QTest::newRow("selling price to four decimals") << in
                                                    << Expected{{"txtProfit", rand("R220 000,12")},
                                                                {"txtTP1", rand("R88 000,05")},
                                                                {"txtSPaT1", rand("R512 000,07")}};

    in = defaults();
    in.SP = QStringLiteral("600000,125");
    // Tax 10 x 100% of the gain turns the half cent lost when the gain is shown into 5 cents of
    // tax: 2 000 001,20, against 2 000 001,25 from the unrounded gain.
    in.TA2[0] = QStringLiteral("1000%");
    in.MTR2[0] = QStringLiteral("100%");
    // The gain less expenditure is kept as its text, 200 000,12 (the half to even), so the
    // tax is 10 x 200000.12, not 10 x 200000.125.
    QTest::newRow("gain read back from its text")
        << in << Expected{{"txtPL2", rand("R200 000,12")}, {"txtCGT1", rand("R2 000 001,20")}};

    in = defaults();
    // Worked: gain -220000, less expenditure -240000; CGT -240000 x 0.4 x 0.25 = -24000, a share
    // of 10%; 380000 + 24000 = 404000, and 404000 / 600000 - 1 shows as -32,67%; income tax -88000
    // leaves 468000, growth -22%; 380000 / 600000 - 1 gives -36,6667. Negative currency is shown
    // in brackets.
    in.PP = rand("R600 000,00");
    in.SP = rand("R380 000,00");
    // A loss: negative tax, a selling price after tax above the selling price, and the growth
    // from 600000 to that price in one year.
    QTest::newRow("loss") << in
                          << Expected{{"txtProfit", rand("(R220 000,00)")},
                                      {"txtPL2", rand("(R240 000,00)")},
                                      {"txtCGT1", rand("(R24 000,00)")},
                                      {"txt2As1", "10%"},
                                      {"txtSP1", rand("R404 000,00")},
                                      {"txt2Gat1", "-32,67%"},
                                      {"txtTP1", rand("(R88 000,00)")},
                                      {"txtAS1", "40%"},
                                      {"txtSPaT1", rand("R468 000,00")},
                                      {"txtGaT1", "-22%"},
                                      {"txtGPC", "-36,6667"}};

    // Figures with cents, seven years and a taxable part with a decimal, every box worked by
    // hand: PL2 = 575308.65 - 23456.78; CGT = PL2 x m x t to the cent; growths are
    // (price / 412345.67)^(1/7) - 1; the income percentages are the shown tax over the gain.
    in.PP = rand("R412 345,67");
    // Every input is set again in this row, so nothing of the loss row before it carries over.
    in.SP = rand("R987 654,32");
    in.Years = QStringLiteral("7");
    in.MCE = rand("R23 456,78");
    in.MTR2 = {QStringLiteral("41%"), QStringLiteral("28%"), QStringLiteral("45%")};
    // Worked: 551851.87 x 0.41 x 0.25 = 56564.816 shows as 56 564,82, which is 10.25% of the gain;
    // 987654.32 - 56564.82 = 931089.50.
    in.TA2 = {QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("33,5%")};
    // Income tax 0.41 x 575308.65 = 235876.5465 shows as 235 876,55, so its share over the gain is
    // a little above 41%.
    in.MTR = {QStringLiteral("41%"), QStringLiteral("28%"), QStringLiteral("45%")};
    QTest::newRow("cents over seven years") << in
                                            << Expected{{"txtProfit", rand("R575 308,65")},
                                                        {"txtPL2", rand("R551 851,87")},
                                                        {"txtGPC", "13,2901"},
                                                        {"txtCGT1", rand("R56 564,82")},
                                                        {"txtCGT2", rand("R77 259,26")},
                                                        {"txtCGT3", rand("R83 191,67")},
                                                        {"txt2As1", "10,25%"},
                                                        {"txt2As2", "14%"},
                                                        {"txt2As3", "15,08%"},
                                                        {"txtSP1", rand("R931 089,50")},
                                                        {"txtSP2", rand("R910 395,06")},
                                                        {"txtSP3", rand("R904 462,65")},
                                                        {"txt2Gat1", "12,34%"},
                                                        {"txt2Gat2", "11,98%"},
                                                        {"txt2Gat3", "11,87%"},
                                                        {"txtPropGrowth", "13,2901"},
                                                        {"txtPL", rand("R575 308,65")},
                                                        {"txtTP1", rand("R235 876,55")},
                                                        {"txtTP2", rand("R161 086,42")},
                                                        {"txtTP3", rand("R258 888,89")},
                                                        {"txtAS1", "41,0000006083691%"},
                                                        {"txtAS2", "27,9999996523605%"},
                                                        {"txtAS3", "44,9999995654507%"},
                                                        {"txtSPaT1", rand("R751 777,77")},
                                                        {"txtSPaT2", rand("R826 567,90")},
                                                        {"txtSPaT3", rand("R728 765,43")},
                                                        {"txtGaT1", "8,96%"},
                                                        {"txtGaT2", "10,44%"},
                                                        {"txtGaT3", "8,48%"}};
}

void tst_TaxCalculation::figures()
{
    QFETCH(TaxInputs, inputs);
    QFETCH(Expected, expected);
    // Only the boxes a row names are compared; the rest are left unchecked.
    const auto boxes = byName(calculateTaxes(inputs));
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(boxes.value(it.key()) == it.value(),
                 qPrintable(it.key() + ": " + boxes.value(it.key()) + " != " + it.value()));
}

// Each failing step empties its box, and so does every step that reads an empty box; all
// other boxes keep a figure.
void tst_TaxCalculation::failedStepsLeaveEmptyBoxes_data()
{
    QTest::addColumn<TaxInputs>("inputs");
    QTest::addColumn<QStringList>("empty");

    // The eight growth boxes, which need the term, the purchase price and a value above 0.
    const QStringList growths{"txtGPC",   "txtPropGrowth", "txt2Gat1", "txt2Gat2",
                              "txt2Gat3", "txtGaT1",       "txtGaT2",  "txtGaT3"};
    // All 29 box names, taken from an empty result.
    QStringList all = byName(TaxResults()).keys();

    TaxInputs in = defaults();
    // A term of 0 gives no growth rate; no other step reads the term.
    in.Years = QStringLiteral("0");
    QTest::newRow("no years") << in << growths;
    in.Years = QStringLiteral("-3");
    QTest::newRow("negative years") << in << growths;
    in.Years = QStringLiteral("abc");
    QTest::newRow("years not a number") << in << growths;
    // 40000 does not fit 16 bits, so the term fails to convert.
    in.Years = QStringLiteral("40000");
    QTest::newRow("years beyond 16 bits") << in << growths;

    in = defaults();
    // Every step reads the purchase price, directly, through the gain or through a growth, so all
    // 29 boxes stay empty.
    in.PP = QStringLiteral("abc");
    QTest::newRow("purchase price not a number") << in << all;
    in = defaults();
    in.SP = QString();
    // The selling price is read by every step in the same way.
    QTest::newRow("selling price empty") << in << all;

    in = defaults();
    // Expenditure feeds only the gain after it and the capital gains figures read from that;
    // txtProfit, txtGPC and the income page keep their figures.
    in.MCE = QStringLiteral("x");
    QTest::newRow("expenditure not a number")
        << in << QStringList{"txtPL2", "txtCGT1", "txtCGT2", "txtCGT3",  "txt2As1",  "txt2As2", "txt2As3",
                             "txtSP1", "txtSP2",  "txtSP3",  "txt2Gat1", "txt2Gat2", "txt2Gat3"};

    in = defaults();
    in.MTR2[0] = QStringLiteral("abc");
    // A bad rate empties only its own column.
    QTest::newRow("cgt rate not a number") << in << QStringList{"txtCGT1", "txt2As1", "txtSP1", "txt2Gat1"};
    in = defaults();
    in.TA2[2] = QStringLiteral("%");
    QTest::newRow("taxable amount not a number")
        << in << QStringList{"txtCGT3", "txt2As3", "txtSP3", "txt2Gat3"};
    in = defaults();
    // Two "%" signs don't read as a number.
    in.MTR[1] = QStringLiteral("29%%");
    QTest::newRow("income rate not a number") << in << QStringList{"txtTP2", "txtAS2", "txtSPaT2", "txtGaT2"};

    // A gain of 0 after capital expenditure: no share of it on the capital gains page.
    in = defaults();
    // A gain of 20000 less 20000 expenditure is 0: the tax is 0 and its share 0 / 0 has no finite
    // value; prices after tax and growths still show.
    in.SP = rand("R400 000,00");
    QTest::newRow("capital gain of 0") << in << QStringList{"txt2As1", "txt2As2", "txt2As3"};
    // No gain at all: no share of it on the income page either.
    in = defaults();
    in.SP = in.PP;
    // A gain of 0 gives an income tax of 0 and a share of 0 / 0; the capital gains page still
    // works from -20000 after expenditure.
    QTest::newRow("income gain of 0") << in << QStringList{"txtAS1", "txtAS2", "txtAS3"};

    // A tax of twice the gain of 100000 leaves a price after tax of 0, three times leaves
    // less: no rate of growth reaches either.
    in = defaults();
    in.PP = rand("R100 000,00");
    in.SP = rand("R200 000,00");
    // Taxes of 200000 and 300000 leave prices of 0 and -100000; the third column's 100% leaves
    // 100000, a growth of 0, which shows.
    in.MTR = {QStringLiteral("200%"), QStringLiteral("300%"), QStringLiteral("100%")};
    QTest::newRow("price after tax 0 or less") << in << QStringList{"txtGaT1", "txtGaT2"};
    in = defaults();
    in.PP = rand("R100 000,00");
    in.SP = rand("R200 000,00");
    in.MCE = rand("R0,00");
    // 400% x 50% of a gain of 100000 is 200000 of tax, leaving 0; the other columns pay 20000 and
    // leave 180000.
    in.MTR2 = {QStringLiteral("400%"), QStringLiteral("40%"), QStringLiteral("40%")};
    in.TA2 = {QStringLiteral("50%"), QStringLiteral("50%"), QStringLiteral("50%")};
    QTest::newRow("cgt price after tax 0") << in << QStringList{"txt2Gat1"};

    // A purchase price of 0: nothing grows from nothing.
    in = defaults();
    in.PP = QStringLiteral("0");
    // Profits, taxes and prices after tax still show; only the growths from 0 fail.
    QTest::newRow("purchase price 0") << in << growths;
}

void tst_TaxCalculation::failedStepsLeaveEmptyBoxes()
{
    QFETCH(TaxInputs, inputs);
    QFETCH(QStringList, empty);
    const auto boxes = byName(calculateTaxes(inputs));
    for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) {
        // Both ways: a listed box must be empty and every other box must hold text.
        if (empty.contains(it.key()))
            QVERIFY2(it.value().isEmpty(), qPrintable(it.key() + " shows " + it.value()));
        else
            QVERIFY2(!it.value().isEmpty(), qPrintable(it.key() + " is empty"));
    }
}

void tst_TaxCalculation::growth_data()
{
    QTest::addColumn<double>("purchase");
    QTest::addColumn<double>("years");
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("expected");

    // Over one year the rate is simply the gain over the purchase price.
    QTest::newRow("one year") << 380000.0 << 1.0 << 600000.0 << 220000.0 / 380000.0;
    // Doubling in ten years: 2^(1/10) - 1.
    QTest::newRow("doubling in ten years") << 100000.0 << 10.0 << 200000.0 << 0.07177346253629313;
    QTest::newRow("no change") << 100000.0 << 5.0 << 100000.0 << 0.0;
    // The rate may be negative; halving in a year is -50%.
    QTest::newRow("halving in one year") << 100000.0 << 1.0 << 50000.0 << -0.5;
}

void tst_TaxCalculation::growth()
{
    QFETCH(double, purchase);
    QFETCH(double, years);
    QFETCH(double, value);
    QFETCH(double, expected);
    const auto rate = Brenvolt::growth(purchase, years, value);
    QVERIFY(rate);
    // Rates match to within 1e-12; a failure prints the rate to 17 digits.
    QVERIFY2(std::fabs(*rate - expected) < 1e-12, qPrintable(QString::number(*rate, 'g', 17)));
}

void tst_TaxCalculation::percentOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("expected");

    QTest::newRow("with %") << "40%" << std::optional<double>(0.4);
    QTest::newRow("without %") << "35" << std::optional<double>(0.35);
    // QCOMPARE compares doubles fuzzily, so 14.5 / 100 need not equal 0.145 bit for bit.
    QTest::newRow("decimal") << "14,5%" << std::optional<double>(0.145);
    // Only one trailing "%" is dropped, and "40%" is left, which is no number.
    QTest::newRow("two %") << "40%%" << std::optional<double>();
    QTest::newRow("only %") << "%" << std::optional<double>();
    QTest::newRow("empty") << "" << std::optional<double>();
    QTest::newRow("letters") << "abc%" << std::optional<double>();
}

void tst_TaxCalculation::percentOf()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    const auto value = Brenvolt::percentOf(text);
    QCOMPARE(value.has_value(), expected.has_value());
    if (expected)
        QCOMPARE(*value, *expected);
}

void tst_TaxCalculation::leaveChecks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("price");
    QTest::addColumn<bool>("years");

    // A currency text is a valid price but not a valid term.
    QTest::newRow("currency") << rand("R380 000,00") << true << false;
    QTest::newRow("plain number") << "380000" << true << false;
    QTest::newRow("whole number") << "12" << true << true;
    // A decimal passes as a term; it is rounded to a whole number when converted.
    QTest::newRow("decimal") << "2,5" << true << true;
    QTest::newRow("negative") << "-1" << true << true;
    // 32767 is the largest 16-bit signed value; 40000 below is past it.
    QTest::newRow("largest term") << "32767" << true << true;
    QTest::newRow("term beyond 16 bits") << "40000" << true << false;
    QTest::newRow("letters") << "abc" << false << false;
    QTest::newRow("empty") << "" << false << false;
    // Trailing letters make the whole text fail.
    QTest::newRow("number then letters") << "12x" << false << false;
}

void tst_TaxCalculation::leaveChecks()
{
    QFETCH(QString, text);
    QFETCH(bool, price);
    QFETCH(bool, years);
    QCOMPARE(isValidPrice(text), price);
    QCOMPARE(isValidYears(text), years);
}

void tst_TaxCalculation::normalisedPercent_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<QString>>("expected");

    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale za(QLocale::English, QLocale::SouthAfrica);
    using Text = std::optional<QString>;
    QTest::newRow("35") << us << "35" << Text("35%");
    QTest::newRow("35%") << us << "35%" << Text("35%");
    // Under en_US the point is the decimal mark, and the trailing zero is dropped.
    QTest::newRow("35.50%") << us << "35.50%" << Text("35.5%");
    QTest::newRow("regional decimal comma") << za << "35,50%" << Text("35,5%");
    // The blank before "%" goes in the written-back text.
    QTest::newRow("blank before %") << us << "35 %" << Text("35%");
    QTest::newRow("abc") << us << "abc" << Text();
    QTest::newRow("empty") << us << "" << Text();
    QTest::newRow("two %") << us << "35%%" << Text();
    // "%" is accepted only at the end.
    QTest::newRow("% in front") << us << "%35" << Text();
}

void tst_TaxCalculation::normalisedPercent()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(std::optional<QString>, expected);
    // Each row pins its locale, which decides the decimal mark read and written.
    TestSupport::LocaleGuard pinned(locale);
    QCOMPARE(Brenvolt::normalisedPercent(text), expected);
}

// No widgets are needed here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(tst_TaxCalculation)
#include "tst_taxcalculation.moc"
