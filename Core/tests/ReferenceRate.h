#pragma once

// The rate solver as it was before its one-root cases were decided without the full search:
// every search point scanned, a fresh evaluation at each. Kept unchanged as the reference
// the faster solver must match to the last bit.

#include "Core/Annuity.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace ReferenceRate {

using Annuity::Due;

namespace {

std::optional<double> finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value + 0.0; // no -0
}

// The present-value form of the annuity equation, bounded for large rates and long terms:
//   h(r) = pv + pmt (1 + r t) (1 - (1+r)^-n) / r + fv (1+r)^-n,   r > -1.
// It has the roots of the spreadsheets' future-value form, and its derivative.
struct Equation {
    double nper, pmt, pv, fv;
    Due due;

    double t() const { return due == Due::StartOfPeriod ? 1.0 : 0.0; }

    // The parts of the terms that depend only on the rate and the term.
    struct Terms {
        double discount;    // (1+r)^-n
        double factor;      // (1 - (1+r)^-n) / r
        double factorSlope; // its derivative
    };

    static Terms terms(double r, double n)
    {
        const double logGrowth = std::log1p(r);
        const double discount = std::exp(-n * logGrowth);           // (1+r)^-n
        const double oneLessDiscount = -std::expm1(-n * logGrowth); // 1 - (1+r)^-n
        double factor;
        double factorSlope;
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
        return {discount, factor, factorSlope};
    }

    // The value from the terms; one expression for every caller, so that a value from cached
    // terms is the same to the last bit.
    double valueFrom(double r, const Terms &k) const
    {
        return pv + pmt * (1 + r * t()) * k.factor + fv * k.discount;
    }

    // value, derivative, and the size of the terms (to judge how near 0 the value is)
    void evaluate(double r, double &value, double &slope, double &scale) const
    {
        const double n = nper;
        const Terms k = terms(r, n);
        const double discountSlope = -n * k.discount / (1 + r);
        const double tt = t();
        value = valueFrom(r, k);
        slope = pmt * tt * k.factor + pmt * (1 + r * tt) * k.factorSlope + fv * discountSlope;
        scale = std::fabs(pv) + std::fabs(pmt * (1 + r * tt) * k.factor) + std::fabs(fv * k.discount);
    }

    double value(double r) const { return valueFrom(r, terms(r, nper)); }

    bool isRoot(double r) const
    {
        double v, s, scale;
        evaluate(r, v, s, scale);
        return std::isfinite(v) && std::fabs(v) <= 1e-9 * scale;
    }
};

// The annuity equation has at most two roots above -1 (its coefficients change sign at most
// twice), and they may lie close together with the guess outside both, where Newton and a
// coarse bracket search see no change of sign. So the rates are searched in the exponent
// z = nper * ln(1 + r), on which the terms depend smoothly: finely near 0, where the rates
// of loans and investments lie, and geometrically wider out to z = -700 (near -1, where the
// discount factor reaches e^700) and to rates of 10^10 a period.
double rateAt(double z, double nper)
{
    return std::expm1(z / nper);
}

std::vector<double> searchPoints(double nper)
{
    std::vector<double> z;
    const double lowest = std::max(-700.0, -36.0 * nper); // 1 + r >= about 2e-16
    const double highest = std::max(25.0, 23.03 * nper);  // r up to about 1e10
    constexpr int FineSteps = 400;                        // 0.025 apart within +-10
    constexpr double Fine = 10.0;
    std::vector<double> below;
    for (double x = Fine * 1.03; x < -lowest; x *= 1.03)
        below.push_back(-x);
    below.push_back(lowest);
    z.reserve(below.size() + 2 * FineSteps + 200);
    z.assign(below.rbegin(), below.rend());
    for (int i = -FineSteps; i <= FineSteps; ++i) {
        const double x = i * (Fine / FineSteps); // i == 0 gives exactly 0: r = 0 is a root often
        if (x > lowest && x < highest)
            z.push_back(x);
    }
    for (double x = Fine * 1.03; x < highest; x *= 1.03)
        z.push_back(x);
    z.push_back(highest);
    return z;
}

// Narrows a change of sign between a and b (in r) down to the last bit.
std::optional<double> bisect(const Equation &eq, double a, double va, double b)
{
    for (int i = 0; i < 2000; ++i) {
        const double mid = a + (b - a) / 2;
        if (mid == a || mid == b)
            break;
        const double vm = eq.value(mid);
        if (vm == 0.0)
            return mid;
        if (std::isnan(vm))
            return std::nullopt;
        if ((vm < 0) == (va < 0)) {
            a = mid;
            va = vm;
        } else {
            b = mid;
        }
    }
    const double root = std::fabs(eq.value(a)) <= std::fabs(eq.value(b)) ? a : b;
    // A jump, not a root, would leave a large value behind.
    return eq.isRoot(root) ? std::optional<double>(root) : std::nullopt;
}

// Where the values at three neighbouring points dip towards 0 without changing sign, two
// roots may lie between them: the extreme of the dip is found (golden section) and, if it
// crosses 0, each side is bisected.
void searchDip(const Equation &eq, double nper, double za, double zb, double sign, std::vector<double> &roots)
{
    constexpr double Golden = 0.6180339887498949;
    auto towardsZero = [&](double z) { return sign * eq.value(rateAt(z, nper)); };
    double a = za, b = zb;
    double c = b - Golden * (b - a), d = a + Golden * (b - a);
    double fc = towardsZero(c), fd = towardsZero(d);
    for (int i = 0; i < 200 && c < d; ++i) {
        if (fc <= 0 || fd <= 0)
            break;
        if (fc < fd) {
            b = d;
            d = c;
            fd = fc;
            c = b - Golden * (b - a);
            fc = towardsZero(c);
        } else {
            a = c;
            c = d;
            fc = fd;
            d = a + Golden * (b - a);
            fd = towardsZero(d);
        }
    }
    const double zm = fc <= fd ? c : d;
    const double fm = std::min(fc, fd);
    if (!(fm <= 0))
        return;
    const double rm = rateAt(zm, nper);
    if (fm == 0) {
        roots.push_back(rm);
        return;
    }
    const double ra = rateAt(za, nper), rb = rateAt(zb, nper);
    for (const auto &[from, to] : {std::pair{ra, rm}, std::pair{rm, rb}}) {
        if (auto root = bisect(eq, from, eq.value(from), to))
            roots.push_back(*root);
    }
}

// Every root above -1 that the search points can tell apart, each to the last bit.
std::vector<double> allRoots(const Equation &eq)
{
    const std::vector<double> z = searchPoints(eq.nper);
    const std::size_t count = z.size();
    std::vector<double> r(count), v(count);
    for (std::size_t i = 0; i < count; ++i) {
        r[i] = rateAt(z[i], eq.nper);
        v[i] = r[i] > -1.0 ? eq.value(r[i]) : std::numeric_limits<double>::quiet_NaN();
    }
    std::vector<double> roots;
    for (std::size_t i = 0; i < count; ++i) {
        if (std::isnan(v[i]))
            continue;
        if (v[i] == 0.0) {
            roots.push_back(r[i]);
            continue;
        }
        if (i + 1 < count && !std::isnan(v[i + 1]) && v[i + 1] != 0.0 && (v[i] < 0) != (v[i + 1] < 0)) {
            if (auto root = bisect(eq, r[i], v[i], r[i + 1]))
                roots.push_back(*root);
        }
        if (i > 0 && i + 1 < count && !std::isnan(v[i - 1]) && !std::isnan(v[i + 1]) &&
            (v[i - 1] < 0) == (v[i] < 0) && (v[i + 1] < 0) == (v[i] < 0) && v[i - 1] != 0.0 &&
            v[i + 1] != 0.0 && std::fabs(v[i]) <= std::fabs(v[i - 1]) &&
            std::fabs(v[i]) <= std::fabs(v[i + 1]))
            searchDip(eq, eq.nper, z[i - 1], z[i + 1], v[i] < 0 ? -1.0 : 1.0, roots);
    }
    return roots;
}

} // namespace

inline std::optional<double> Rate(double nper, double pmt, double pv, double fv, Due due, double guess)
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
    // Of two roots, the one nearest the guess; of two points for one root, the one that
    // balances the equation best (an exact 0 where there is one).
    std::optional<double> best;
    double bestDistance = 0, bestResidual = 0;
    for (double root : allRoots(eq)) {
        const double distance = std::fabs(root - guess);
        const double residual = std::fabs(eq.value(root));
        const bool sameRoot = best && std::fabs(root - *best) <= 1e-12 * std::max(1.0, std::fabs(root));
        if (!best || (sameRoot ? residual < bestResidual : distance < bestDistance)) {
            best = root;
            bestDistance = distance;
            bestResidual = residual;
        }
    }
    if (!best)
        return std::nullopt;
    return finite(*best);
}

} // namespace ReferenceRate
