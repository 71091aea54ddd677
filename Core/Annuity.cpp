#include "Core/Annuity.h"

#include <cmath>
#include <limits>

namespace Annuity {

namespace {

std::optional<double> finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value + 0.0; // no -0
}

double dueFactor(double rate, Due due)
{
    return due == Due::StartOfPeriod ? 1.0 + rate : 1.0;
}

// (1 + rate)^nper, and (1 + rate)^nper - 1 without the cancellation of small rates.
struct Growth {
    double factor;
    double factorLessOne;
};

Growth growth(double rate, double nper)
{
    if (rate > -1.0) {
        const double exponent = nper * std::log1p(rate);
        return {std::exp(exponent), std::expm1(exponent)};
    }
    const double factor = std::pow(1.0 + rate, nper);
    return {factor, factor - 1.0};
}

// The present-value form of the annuity equation, bounded for large rates and long terms:
//   h(r) = pv + pmt (1 + r t) (1 - (1+r)^-n) / r + fv (1+r)^-n,   r > -1.
// It has the roots of the spreadsheets' future-value form, and its derivative.
struct Equation {
    double nper, pmt, pv, fv;
    Due due;

    double t() const { return due == Due::StartOfPeriod ? 1.0 : 0.0; }

    // value, derivative, and the size of the terms (to judge how near 0 the value is)
    void evaluate(double r, double &value, double &slope, double &scale) const
    {
        const double n = nper;
        const double logGrowth = std::log1p(r);
        const double discount = std::exp(-n * logGrowth);           // (1+r)^-n
        const double oneLessDiscount = -std::expm1(-n * logGrowth); // 1 - (1+r)^-n
        double factor;                                              // (1 - (1+r)^-n) / r
        double factorSlope;                                         // its derivative
        if (std::fabs(n * r) < 1e-5) {
            // Series about 0, where the closed forms cancel.
            const double a = n * (n + 1) / 2;
            const double b = n * (n + 1) * (n + 2) / 6;
            const double c = n * (n + 1) * (n + 2) * (n + 3) / 24;
            factor = n - a * r + b * r * r - c * r * r * r;
            factorSlope = -a + 2 * b * r - 3 * c * r * r;
        } else {
            factor = oneLessDiscount / r;
            factorSlope = (n * discount * r / (1 + r) - oneLessDiscount) / (r * r);
        }
        const double discountSlope = -n * discount / (1 + r);
        const double tt = t();
        value = pv + pmt * (1 + r * tt) * factor + fv * discount;
        slope = pmt * tt * factor + pmt * (1 + r * tt) * factorSlope + fv * discountSlope;
        scale = std::fabs(pv) + std::fabs(pmt * (1 + r * tt) * factor) + std::fabs(fv * discount);
    }

    double value(double r) const
    {
        double v, s, scale;
        evaluate(r, v, s, scale);
        return v;
    }

    bool isRoot(double r) const
    {
        double v, s, scale;
        evaluate(r, v, s, scale);
        return std::isfinite(v) && std::fabs(v) <= 1e-9 * scale;
    }
};

std::optional<double> newton(const Equation &eq, double guess)
{
    double r = guess;
    for (int i = 0; i < 100; ++i) {
        double v, slope, scale;
        eq.evaluate(r, v, slope, scale);
        if (!std::isfinite(v) || !std::isfinite(slope) || slope == 0.0)
            return std::nullopt;
        if (v == 0.0)
            return r;
        const double step = v / slope;
        double next = r - step;
        if (!std::isfinite(next))
            return std::nullopt;
        if (next <= -1.0)
            next = (r - 1.0) / 2; // stay inside the domain, halfway towards -1
        if (std::fabs(next - r) <= 4 * std::numeric_limits<double>::epsilon() * std::fabs(next) ||
            std::fabs(next - r) < 1e-17)
            return eq.isRoot(next) ? std::optional<double>(next) : std::nullopt;
        r = next;
    }
    // Not settled: a step that overshot into the steep part of the curve can leave the last
    // point short of the root though near enough to pass isRoot(); bisection finishes it.
    return std::nullopt;
}

// Points spreading out from the guess, towards -1 and upwards, searched for a change of
// sign nearest the guess; bisection then narrows it down to the last bit.
std::optional<double> bracket(const Equation &eq, double guess)
{
    const double width = guess + 1.0;
    double lowR = guess, highR = guess;
    double lowV = eq.value(guess), highV = lowV;
    if (lowV == 0.0)
        return guess;
    bool downOpen = true, upOpen = true;
    for (int k = 1; k <= 200 && (downOpen || upOpen); ++k) {
        for (int direction = 0; direction < 2; ++direction) {
            const bool down = direction == 0;
            if (down ? !downOpen : !upOpen)
                continue;
            const double r =
                down ? -1.0 + width * std::pow(0.8, k) : guess + width * (std::pow(1.25, k) - 1.0);
            const double v = eq.value(r);
            if (std::isnan(v) || r <= -1.0) {
                (down ? downOpen : upOpen) = false;
                continue;
            }
            double &lastR = down ? lowR : highR;
            double &lastV = down ? lowV : highV;
            if (v == 0.0)
                return r;
            if ((v < 0) != (lastV < 0)) {
                double a = lastR, b = r, va = lastV;
                for (int i = 0; i < 2000; ++i) {
                    const double mid = a + (b - a) / 2;
                    if (mid == a || mid == b)
                        break;
                    const double vm = eq.value(mid);
                    if (vm == 0.0)
                        return mid;
                    if ((vm < 0) == (va < 0)) {
                        a = mid;
                        va = vm;
                    } else {
                        b = mid;
                    }
                }
                const double root = std::fabs(eq.value(a)) <= std::fabs(eq.value(b)) ? a : b;
                if (eq.isRoot(root))
                    return root;
                // A pole or a jump, not a root: keep looking further out.
            }
            lastR = r;
            lastV = v;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<double> Pmt(double rate, double nper, double pv, double fv, Due due)
{
    if (rate == 0.0)
        return finite(-(pv + fv) / nper);
    const Growth g = growth(rate, nper);
    return finite(-(fv + pv * g.factor) * rate / (dueFactor(rate, due) * g.factorLessOne));
}

std::optional<double> FV(double rate, double nper, double pmt, double pv, Due due)
{
    if (rate == 0.0)
        return finite(-(pv + pmt * nper));
    const Growth g = growth(rate, nper);
    return finite(-(pv * g.factor + pmt * dueFactor(rate, due) * g.factorLessOne / rate));
}

std::optional<double> PV(double rate, double nper, double pmt, double fv, Due due)
{
    if (rate == 0.0)
        return finite(-(fv + pmt * nper));
    const Growth g = growth(rate, nper);
    return finite(-(fv + pmt * dueFactor(rate, due) * g.factorLessOne / rate) / g.factor);
}

std::optional<double> IPmt(double rate, double per, double nper, double pv, double fv, Due due)
{
    if (!(per >= 1.0 && per <= nper))
        return std::nullopt;
    const auto pmt = Pmt(rate, nper, pv, fv, due);
    if (!pmt)
        return std::nullopt;
    // The interest of a period is the rate on the balance at its start; a payment at the
    // start of period 1 carries none.
    double balance;
    if (per == 1.0) {
        if (due == Due::StartOfPeriod)
            return 0.0;
        balance = -pv;
    } else if (due == Due::StartOfPeriod) {
        const auto before = FV(rate, per - 2.0, *pmt, pv, due);
        if (!before)
            return std::nullopt;
        balance = *before - *pmt;
    } else {
        const auto before = FV(rate, per - 1.0, *pmt, pv, due);
        if (!before)
            return std::nullopt;
        balance = *before;
    }
    return finite(balance * rate);
}

std::optional<double> NPer(double rate, double pmt, double pv, double fv, Due due)
{
    if (rate == 0.0) {
        if (pmt == 0.0)
            return std::nullopt;
        return finite(-(pv + fv) / pmt);
    }
    if (rate <= -1.0)
        return std::nullopt;
    const double p = pmt * dueFactor(rate, due);
    const double ratio = (p - fv * rate) / (p + pv * rate);
    // A ratio of 0 or below: the payment does not even cover one period's interest.
    if (!(ratio > 0.0))
        return std::nullopt;
    return finite(std::log(ratio) / std::log1p(rate));
}

std::optional<double> Rate(double nper, double pmt, double pv, double fv, Due due, double guess)
{
    if (!std::isfinite(nper) || !std::isfinite(pmt) || !std::isfinite(pv) || !std::isfinite(fv) ||
        !(nper > 0.0))
        return std::nullopt;
    // With no money at all every rate balances: that is no answer either.
    if (pmt == 0.0 && pv == 0.0 && fv == 0.0)
        return std::nullopt;
    if (!std::isfinite(guess) || guess <= -1.0)
        guess = 0.1;
    const Equation eq{nper, pmt, pv, fv, due};
    if (auto root = newton(eq, guess))
        return finite(*root);
    if (auto root = bracket(eq, guess))
        return finite(*root);
    return std::nullopt;
}

} // namespace Annuity
