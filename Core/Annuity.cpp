#include "Core/Annuity.h"

#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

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

    // The parts of the terms that depend only on the rate and the term.
    struct Terms {
        double discount;    // (1+r)^-n
        double factor;      // (1 - (1+r)^-n) / r
        double factorSlope; // its derivative
    };

    // Near r = 0 the closed forms cancel, and the factor and its slope come from their series
    // about 0, with these coefficients.
    struct Series {
        double a, b, c;
    };
    static bool nearZero(double r, double n) { return std::fabs(n * r) < 1e-5; }
    static Series series(double n)
    {
        return {n * (n + 1) / 2, n * (n + 1) * (n + 2) / 6, n * (n + 1) * (n + 2) * (n + 3) / 24};
    }
    static double seriesFactor(const Series &s, double r, double n)
    {
        return n - s.a * r + s.b * r * r - s.c * r * r * r;
    }

    static Terms terms(double r, double n)
    {
        const double logGrowth = std::log1p(r);
        const double discount = std::exp(-n * logGrowth);           // (1+r)^-n
        const double oneLessDiscount = -std::expm1(-n * logGrowth); // 1 - (1+r)^-n
        double factor;
        double factorSlope;
        if (nearZero(r, n)) {
            const Series s = series(n);
            factor = seriesFactor(s, r, n);
            factorSlope = -s.a + 2 * s.b * r - 3 * s.c * r * r;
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

    // The value for the sign and zero tests of a search, which read no sign of a zero: with
    // no future value and (1+r)^-n finite, its term adds a zero and is left out; the rest is
    // value()'s expression on the same parts.
    double searchValue(double r) const
    {
        if (fv != 0.0)
            return value(r);
        const double n = nper;
        const double logGrowth = std::log1p(r);
        if (!(-n * logGrowth < 709.0)) // (1+r)^-n may overflow, or r is no rate
            return value(r);
        const double factor =
            nearZero(r, n) ? seriesFactor(series(n), r, n) : -std::expm1(-n * logGrowth) / r;
        return pv + pmt * (1 + r * t()) * factor;
    }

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
        const double vm = eq.searchValue(mid);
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

// The search points of one term with their rates and the rate-only parts of the terms, so
// that scanning them costs a few multiplications a point. Solves come in runs with one term
// (a grid of rates over one number of years), so the last few terms are kept.
struct SearchGrid {
    double nper = 0;
    std::vector<double> z, r;
    std::vector<double> factor, discount; // NaN where r <= -1, so that the value is NaN there
};

const SearchGrid &searchGrid(double nper)
{
    constexpr std::size_t Kept = 4;
    thread_local std::array<SearchGrid, Kept> grids;
    thread_local std::size_t next = 0;
    for (const SearchGrid &grid : grids) {
        if (!grid.z.empty() && grid.nper == nper)
            return grid;
    }
    SearchGrid &grid = grids[next];
    next = (next + 1) % Kept;
    grid.nper = nper;
    grid.z = searchPoints(nper);
    const std::size_t count = grid.z.size();
    grid.r.resize(count);
    grid.factor.assign(count, std::numeric_limits<double>::quiet_NaN());
    grid.discount.assign(count, std::numeric_limits<double>::quiet_NaN());
    for (std::size_t i = 0; i < count; ++i) {
        grid.r[i] = rateAt(grid.z[i], nper);
        if (grid.r[i] > -1.0) {
            const Equation::Terms k = Equation::terms(grid.r[i], nper);
            grid.factor[i] = k.factor;
            grid.discount[i] = k.discount;
        }
    }
    return grid;
}

// What the search finds at point i, given the values at the points (`at(j)`): an exact 0, a
// change of sign to the next point (bisected), or a dip towards 0 around it (searched).
template <typename Values>
void rootsAt(const Equation &eq, const SearchGrid &grid, std::size_t i, const Values &at, std::vector<double> &roots)
{
    const std::vector<double> &z = grid.z;
    const std::vector<double> &r = grid.r;
    const std::size_t count = z.size();
    const double vi = at(i);
    if (std::isnan(vi))
        return;
    if (vi == 0.0) {
        roots.push_back(r[i]);
        return;
    }
    const double after = i + 1 < count ? at(i + 1) : std::numeric_limits<double>::quiet_NaN();
    if (i + 1 < count && !std::isnan(after) && after != 0.0 && (vi < 0) != (after < 0)) {
        if (auto root = bisect(eq, r[i], vi, r[i + 1]))
            roots.push_back(*root);
    }
    if (i > 0 && i + 1 < count) {
        const double before = at(i - 1);
        if (!std::isnan(before) && !std::isnan(after) && (before < 0) == (vi < 0) && (after < 0) == (vi < 0) &&
            before != 0.0 && after != 0.0 && std::fabs(vi) <= std::fabs(before) && std::fabs(vi) <= std::fabs(after))
            searchDip(eq, eq.nper, z[i - 1], z[i + 1], vi < 0 ? -1.0 : 1.0, roots);
    }
}

double gridValue(const Equation &eq, const SearchGrid &grid, std::size_t i)
{
    return eq.valueFrom(grid.r[i], {grid.discount[i], grid.factor[i], 0.0});
}

// Every root above -1 that the search points can tell apart, each to the last bit.
std::vector<double> allRoots(const Equation &eq, const SearchGrid &grid)
{
    const std::size_t count = grid.z.size();
    thread_local std::vector<double> v;
    v.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        v[i] = gridValue(eq, grid, i);
    const auto at = [](std::size_t j) { return v[j]; };
    std::vector<double> roots;
    for (std::size_t i = 0; i < count; ++i) {
        // A point between two of its own sign, not nearer 0 than both, starts nothing below:
        // most points are such, and this test is cheaper than the ones that follow.
        if (i > 0 && i + 1 < count && v[i - 1] * v[i] > 0 && v[i] * v[i + 1] > 0 &&
            (std::fabs(v[i]) > std::fabs(v[i - 1]) || std::fabs(v[i]) > std::fabs(v[i + 1])))
            continue;
        rootsAt(eq, grid, i, at, roots);
    }
    return roots;
}

// Whether the equation crosses 0 at most once. With the terms (1+r)^-n and (1 - (1+r)^-n) / r
// both falling in r (the second times 1 + r, for payments at the start, falls only for terms
// above one period), payments and a future value of one sign make one strictly monotone sum
// against the present value: the cash flows change sign at most once, so by Descartes' rule
// there is at most one root. A present value of 0 is left to the full search, which takes a
// sum that underflows to exactly 0 at large rates for a root.
bool atMostOneRoot(const Equation &eq)
{
    if (eq.pv == 0.0 || eq.pmt * eq.fv < 0.0)
        return false;
    return eq.due == Due::EndOfPeriod || eq.nper > 1.0;
}

// The roots of a monotone equation: the one change of sign among the search points is found
// by halving the range of points, and only the points around it are searched as the full
// search searches them, so the root is the same double. Nothing when a value is not a number
// or the signs at the ends leave the crossing unclear: the full search decides then.
std::optional<std::vector<double>> monotoneRoots(const Equation &eq, const SearchGrid &grid)
{
    const std::size_t count = grid.z.size();
    if (count < 3)
        return std::nullopt;
    const auto at = [&](std::size_t j) { return gridValue(eq, grid, j); };
    std::size_t low = 0, high = count - 1;
    const double first = at(low), last = at(high);
    if (std::isnan(first) || std::isnan(last) || first == 0.0 || last == 0.0)
        return std::nullopt;
    const bool firstNegative = first < 0;
    if ((last < 0) == firstNegative)
        return std::vector<double>{};
    // at(low) has the first sign, at(high) is 0 or of the other sign.
    while (high - low > 1) {
        const std::size_t mid = low + (high - low) / 2;
        const double value = at(mid);
        if (std::isnan(value))
            return std::nullopt;
        if (value != 0.0 && (value < 0) == firstNegative)
            low = mid;
        else
            high = mid;
    }
    // The points the full search would act on: the last of the first sign, any run of
    // zeros, and the first of the other sign.
    std::size_t end = high;
    while (end + 1 < count && at(end) == 0.0)
        ++end;
    std::vector<double> roots;
    for (std::size_t i = low; i <= end; ++i)
        rootsAt(eq, grid, i, at, roots);
    return roots;
}

std::vector<double> roots(const Equation &eq)
{
    const SearchGrid &grid = searchGrid(eq.nper);
    if (atMostOneRoot(eq)) {
        if (auto found = monotoneRoots(eq, grid))
            return std::move(*found);
    }
    return allRoots(eq, grid);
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
    // n = ln((p - fv r) / (p + pv r)) / ln(1 + r), the ratio written as 1 + x so that tiny
    // rates keep their digits.
    const double x = -(pv + fv) * rate / (p + pv * rate);
    // A ratio of 0 or below: the payment does not even cover one period's interest.
    if (!(x > -1.0))
        return std::nullopt;
    return finite(std::log1p(x) / std::log1p(rate));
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
    // Of two roots, the one nearest the guess; of two points for one root, the one that
    // balances the equation best (an exact 0 where there is one).
    std::optional<double> best;
    double bestDistance = 0, bestResidual = 0;
    for (double root : roots(eq)) {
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

} // namespace Annuity
