/*
 * Table-driven test of ApplyStrategyRules. Each row names the ticked and enabled boxes as
 * space-separated design names and gives the expected enabled set, cleared set, shown inputs and
 * year-tab flag. strategies() turns a name list into a Strategies value by writing through the
 * member pointers in Names. names() turns a value back into a list and shortens the full set to
 * "all". rules() also checks that what stays ticked is the ticked set less the cleared set.
 */
#include "Varnholt/calculator/core/StrategyRules.h"

#include <QStringList>
#include <QTest>

using namespace Calculator;

namespace {

// The boxes by their design names, so a row reads like the page.
struct Named {
    // The design name exactly as it appears in the row strings; case matters, because
    // QStringList::contains compares case-sensitively by default.
    const char *name;
    // A pointer to one bool member, so a single loop can read or write each box through
    // set.*strategy.
    bool Strategies::*strategy;
};
// The order here is the order names() writes. Expected strings must therefore list boxes in this
// order: "chkMS chkBomber ChkDoubler", not "ChkDoubler chkMS chkBomber".
constexpr Named Names[] = {{"chkMS", &Strategies::immediateFirstPayment},
                           {"chkBomber", &Strategies::singlePayment},
                           {"ChkSA", &Strategies::salaryAccelerator},
                           {"ChkBiWeekly", &Strategies::biweekly},
                           {"ChkSneaky13", &Strategies::bonusDividedBy12},
                           {"ChkPrioritizer", &Strategies::additionalPayment},
                           {"ChkBonus", &Strategies::bonus},
                           {"ChkDoubler", &Strategies::doubleMonthlyPayment}};

// Every member listed in Names is assigned. "" gives all eight false, unknown names are ignored,
// and a repeated name changes nothing.
Strategies strategies(const QString &names)
{
    const QStringList list = names.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Strategies result;
    for (const Named &named : Names)
        result.*named.strategy = list.contains(QLatin1String(named.name));
    return result;
}

// "all" for every box, else the names of the boxes that are set.
QString names(const Strategies &set)
{
    QStringList list;
    for (const Named &named : Names)
        if (set.*named.strategy)
            list << QLatin1String(named.name);
    // Returns "all" only when every one of the eight is set. An empty set joins to "", which rows
    // use for none.
    return list.size() == qsizetype(std::size(Names)) ? QStringLiteral("all") : list.join(QLatin1Char(' '));
}

// Turns all eight on, so rows use it as the enabled set when every box starts available.
const QString AllBoxes =
    QStringLiteral("chkMS chkBomber ChkSA ChkBiWeekly ChkSneaky13 ChkPrioritizer ChkBonus ChkDoubler");

} // namespace

class tst_StrategyRules : public QObject {
    Q_OBJECT
private slots:
    void rules_data();
    void rules();
};

void tst_StrategyRules::rules_data()
{
    // The boxes ticked before the rules run.
    QTest::addColumn<QString>("ticked");
    // The boxes enabled before the rules run.
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QString>("enabledAfter");
    QTest::addColumn<QString>("cleared");
    // single payment, salary accelerator, additional payment, bonus inputs; year tabs
    QTest::addColumn<QString>("inputs");
    QTest::addColumn<bool>("yearTabs");

    // With only chkMS enabled and nothing ticked, the rules give every box back and allow the year
    // tabs.
    QTest::newRow("none ticked: every box allowed, the year tabs too") << ""
                                                                       << "chkMS"
                                                                       << "all"
                                                                       << ""
                                                                       << "" << true;
    QTest::newRow("biweekly rules out the other seven and clears them")
        << "ChkBiWeekly chkMS chkBomber ChkDoubler" << AllBoxes << "ChkBiWeekly"
        << "chkMS chkBomber ChkDoubler"
        << "" << false;
    // ChkBiWeekly was disabled in the input and stays disabled, and chkMS is turned off, so the
    // expected enabled set is empty.
    QTest::newRow("biweekly keeps its own box as it was") << "ChkBiWeekly"
                                                          << "chkMS"
                                                          << ""
                                                          << ""
                                                          << "" << false;
    QTest::newRow("doubler rules out the other seven, biweekly included")
        << "ChkDoubler chkBomber ChkBonus" << AllBoxes << "ChkDoubler"
        << "chkBomber ChkBonus"
        << "" << false;
    // Nothing is ticked, so disabling nothing and enabling all is expected even though only
    // ChkDoubler started enabled.
    QTest::newRow("doubler unticked gives every box back") << ""
                                                           << "ChkDoubler"
                                                           << "all"
                                                           << ""
                                                           << "" << true;
    // Four compatible strategies: nothing is cleared, all four inputs show, and the year tabs
    // close.
    QTest::newRow("strategies that go together keep their inputs")
        << "chkBomber ChkSA ChkPrioritizer ChkBonus" << AllBoxes << "all"
        << ""
        << "single salary additional bonus" << false;
    QTest::newRow("bonus divided by 12 has no input but closes the year tabs")
        << "ChkSneaky13" << AllBoxes << "all"
        << ""
        << "" << false;
    QTest::newRow("immediate first payment alone") << "chkMS" << AllBoxes << "all"
                                                   << ""
                                                   << "" << false;
}

// Builds both sets from the row, runs the rules once, then compares every part of the result
// through names() so that failures print readable lists.
void tst_StrategyRules::rules()
{
    QFETCH(QString, ticked);
    QFETCH(QString, enabled);
    QFETCH(QString, enabledAfter);
    QFETCH(QString, cleared);
    QFETCH(QString, inputs);
    QFETCH(bool, yearTabs);

    const Strategies before = strategies(ticked);
    const StrategyRuleResult after = ApplyStrategyRules({before, strategies(enabled)});
    QCOMPARE(names(after.boxes.enabled), enabledAfter);
    QCOMPARE(names(after.cleared), cleared);
    // What stays ticked is what was ticked less what the rules cleared.
    Strategies stays = before;
    // Works out the expected ticked set per box. Example: ticked "ChkBiWeekly chkMS" with chkMS
    // cleared leaves only ChkBiWeekly.
    for (const Named &named : Names)
        stays.*named.strategy = before.*named.strategy && !(after.cleared.*named.strategy);
    QCOMPARE(names(after.boxes.ticked), names(stays));

    // Collects the input flags in the same fixed order as the row's inputs column, so "single
    // salary additional bonus" means all four are shown.
    QStringList shown;
    if (after.singlePaymentInputs)
        shown << QStringLiteral("single");
    if (after.salaryAcceleratorInput)
        shown << QStringLiteral("salary");
    if (after.additionalPaymentInput)
        shown << QStringLiteral("additional");
    if (after.bonusInput)
        shown << QStringLiteral("bonus");
    QCOMPARE(shown.join(QLatin1Char(' ')), inputs);
    QCOMPARE(after.yearTabsEnabled, yearTabs);
}

QTEST_APPLESS_MAIN(tst_StrategyRules)
#include "tst_strategyrules.moc"
