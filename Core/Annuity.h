#pragma once

#include <optional>

// The annuity functions with the spreadsheet sign convention: money paid out is negative.
// Every function answers nullopt where no finite result exists.
namespace Annuity {

enum class Due { EndOfPeriod = 0, StartOfPeriod = 1 };

std::optional<double> Pmt(double rate, double nper, double pv, double fv = 0.0, Due due = Due::EndOfPeriod);
// The interest part of payment number `per` (from 1).
std::optional<double> IPmt(double rate, double per, double nper, double pv, double fv = 0.0,
                           Due due = Due::EndOfPeriod);
std::optional<double> PV(double rate, double nper, double pmt, double fv = 0.0, Due due = Due::EndOfPeriod);
std::optional<double> FV(double rate, double nper, double pmt, double pv, Due due = Due::EndOfPeriod);
std::optional<double> NPer(double rate, double pmt, double pv, double fv = 0.0, Due due = Due::EndOfPeriod);
// The periodic rate, by iteration from `guess`; only roots above -1 count. nullopt where
// there is no solution (a payment below one period's interest, say).
std::optional<double> Rate(double nper, double pmt, double pv, double fv = 0.0, Due due = Due::EndOfPeriod,
                           double guess = 0.1);

} // namespace Annuity
