#pragma once

#include <QString>
#include <optional>

// The checks of the calculator's input boxes, as plain functions over their texts. A check
// returns the message that rejects the entry, or an empty string when the entry passes.
// Bounds are inclusive, whatever the wording of the messages.
namespace InputChecks {

inline const QString NotNumericField = QStringLiteral("This field must be a numeric value.");
inline const QString NotNumericValue = QStringLiteral("This value must be numeric.");
inline const QString InvalidDate = QStringLiteral("The date you have entered is not valid.");
inline const QString InterestTooLow = QStringLiteral("Annual Interest must be greater than 5.");
inline const QString InterestTooHigh = QStringLiteral("Annual Interest must be less than 50.");
inline const QString TermTooShort = QStringLiteral("Loan must be for more than 1 year.");
inline const QString TermTooLong = QStringLiteral("Loan must be less than 50 years.");
inline const QString PriceTooLow = QStringLiteral("Purchase price must be greater than 999.");

// Annual interest: 5 to 50.
QString interest(const QString &text);
// Duration of the loan: 1 to 50 years.
QString duration(const QString &text);
// Purchase price: 1000 or more.
QString purchasePrice(const QString &text);
// Payment number of the single payment: a 16-bit whole number (a half to the even
// neighbour) from 1 to the number of monthly payments in `paymentsText`.
QString paymentMonth(const QString &text, const QString &paymentsText);
// The amounts and the percentage of the strategies: any number.
QString strategyAmount(const QString &text);

// Money inputs are rewritten as currency text on leaving the box; nullopt rejects the entry
// with NotNumericField and leaves the text as typed.
std::optional<QString> currencyText(const QString &text);
// The start date is rewritten in the general date format (the short date, then a time of
// day typed with it); nullopt rejects it with InvalidDate.
std::optional<QString> dateText(const QString &text);

// A text as a 16-bit whole number, a half to the even neighbour; nullopt when the text is not
// a number or the number is out of range.
std::optional<int> wholeNumber(const QString &text);
// The number of monthly payments for a duration text: years x 12, a half to the even
// neighbour (20.125 gives 242, 20.375 gives 244); nullopt when the text is not a number.
std::optional<QString> paymentsText(const QString &durationText);

} // namespace InputChecks
