/*
 * ApplyStrategyRules copies the boxes and then enforces exclusivity. Biweekly, when ticked,
 * disables and unticks every other box. Otherwise every box but biweekly is enabled, and the
 * double monthly payment then either rules out all others (biweekly included) or lets them all be
 * enabled. Each box it unticks is flagged in `cleared`. The input flags and the year-tab flag are
 * read from the ticked state after these rules, so a cleared box also disables its input.
 */
#include "Varnholt/calculator/core/StrategyRules.h"

namespace Calculator {

namespace {

// Pointers to the eight members, so each rule can loop over every strategy and skip the one kept;
// the order does not change the result.
constexpr bool Strategies::*AllStrategies[] = {&Strategies::immediateFirstPayment,
                                               &Strategies::singlePayment,
                                               &Strategies::salaryAccelerator,
                                               &Strategies::biweekly,
                                               &Strategies::bonusDividedBy12,
                                               &Strategies::additionalPayment,
                                               &Strategies::bonus,
                                               &Strategies::doubleMonthlyPayment};

} // namespace

StrategyRuleResult ApplyStrategyRules(const StrategyBoxes &before)
{
    StrategyRuleResult after;
    after.boxes = before;
    StrategyBoxes &boxes = after.boxes;
    // Disables every box but `kept` and unticks those that were ticked, recording each in
    // `cleared`; `kept` itself is left untouched.
    const auto ruleOutAllBut = [&](bool Strategies::*kept) {
        for (bool Strategies::*strategy : AllStrategies) {
            if (strategy == kept)
                continue;
            boxes.enabled.*strategy = false;
            if (boxes.ticked.*strategy) {
                boxes.ticked.*strategy = false;
                after.cleared.*strategy = true;
            }
        }
    };
    // Only enables boxes; it never ticks or unticks one.
    const auto allowAllBut = [&](bool Strategies::*kept) {
        for (bool Strategies::*strategy : AllStrategies)
            if (strategy != kept)
                boxes.enabled.*strategy = true;
    };

    if (before.ticked.biweekly) {
        ruleOutAllBut(&Strategies::biweekly);
    } else {
        allowAllBut(&Strategies::biweekly);
        // Reached only with biweekly unticked; ruling out all but the double payment here also
        // disables biweekly, while the else branch re-enables it.
        if (before.ticked.doubleMonthlyPayment)
            ruleOutAllBut(&Strategies::doubleMonthlyPayment);
        else
            allowAllBut(&Strategies::doubleMonthlyPayment);
    }

    const Strategies &ticked = boxes.ticked;
    after.singlePaymentInputs = ticked.singlePayment;
    after.salaryAcceleratorInput = ticked.salaryAccelerator;
    after.additionalPaymentInput = ticked.additionalPayment;
    after.bonusInput = ticked.bonus;
    bool anyTicked = false;
    // True as soon as any box is still ticked after the rules.
    for (bool Strategies::*strategy : AllStrategies)
        anyTicked = anyTicked || ticked.*strategy;
    after.yearTabsEnabled = !anyTicked;
    return after;
}

} // namespace Calculator
