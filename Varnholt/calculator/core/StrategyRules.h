#pragma once

#include "Varnholt/calculator/core/PaymentSchedule.h"

namespace Calculator {

// The eight strategy boxes of the optimisation page: which are ticked and which the user may
// change (a box's own setting, whatever its page).
struct StrategyBoxes {
    Strategies ticked;
    Strategies enabled;
};

// What the rules make of the boxes after a box changes.
struct StrategyRuleResult {
    StrategyBoxes boxes;                 // the boxes after the rules, cleared ones unticked
    Strategies cleared;                  // the ticked boxes the rules untick
    bool singlePaymentInputs = false;    // amount and month of the single payment
    bool salaryAcceleratorInput = false; // the salary accelerator's amount
    bool additionalPaymentInput = false; // the additional payment's percentage
    bool bonusInput = false;             // the bonus amount
    bool yearTabsEnabled = false;        // tabs 3 to 5: only while no strategy is ticked
};

// Biweekly payments rule out every other strategy; so does the double monthly payment while
// biweekly is not ticked (biweekly included). A ruled-out box is disabled and unticked; with
// neither ticked, every box is enabled. A box's input is enabled while the box is ticked after
// the rules. Where biweekly is ticked, its own box keeps its enabled setting.
StrategyRuleResult ApplyStrategyRules(const StrategyBoxes &before);

} // namespace Calculator
