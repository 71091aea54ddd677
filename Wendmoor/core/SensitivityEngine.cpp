/*
 * Builds the four sensitivity pages of a loan calculator and the input handling around them. Each
 * Fill function runs the same three steps on one shared Fill. summaryFigures works out the base
 * monthly payment, total and interest into the page's summary boxes. columnHeadings writes ten
 * column values stepping from a base, and rowsAndCells makes eleven rows stepping from a base,
 * filling each cell from its row and column values through the page's RowPlan. The order matters:
 * rowsAndCells reads the column values back from the heading texts, and the rate rows start from
 * the heading of the row above.
 */
#include "Wendmoor/core/SensitivityEngine.h"

#include "Core/Annuity.h"
#include "Core/DateText.h"
#include "Core/NumberText.h"

#include <cmath>
#include <functional>
#include <limits>

namespace Wendmoor {

namespace {

using NumberText::parse;
using OptionalNumber = std::optional<double>;

const QString NotAvailable = QStringLiteral("N/A");

// Indexed by int(Box), so the names must stay in the enum's order for boxName to match.
const char *const BoxNames[BoxCount] = {
    "txtBond", "txtIR",        "txtYears", "txtDate", "txtILA",       "txtRB",  "txtIPB",      "txtKRA",
    "txtNOY",  "txtNOY2",      "txtNOY3",  "txtNOY4", "txtMP",        "txtTR",  "txtInterest", "txtMP2",
    "txtTR2",  "txtInterest2", "txtMP3",   "txtTR3",  "txtInterest3", "txtMP4", "txtTR4",      "txtInterest4",
};

// A text that could not be made (a value that is not finite) leaves the box as it was.
void setBox(Boxes &boxes, Box box, const std::optional<QString> &text)
{
    if (text)
        boxes.SetText(box, *text);
}

void setHeading(Grid &grid, int column, const std::optional<QString> &text)
{
    // Same rule as setBox: a heading whose value cannot be formatted keeps its old text.
    if (text)
        grid.SetHeadingText(column, *text);
}

double monthlyRate(double annualPercent)
{
    // Annual percent to a monthly fraction: 11 gives 11 / 100 / 12 ≈ 0.009167.
    return annualPercent / 100 / 12;
}

OptionalNumber boxNumber(const Boxes &boxes, Box box)
{
    // nullopt when the text does not parse; each caller chooses its own fallback, mostly 0.
    return parse(boxes.Text(box));
}

// The working values of one fill; all start at zero.
struct Fill {
    double M = 0, T = 0, I = 0;
    double running = 0; // the column headings' running value, then the rows'
    // One value per grid column 3 to 12, never reset between rows, so a KeepAbove cell that fails
    // keeps the previous row's value, or the starting 0 in row 1.
    std::array<double, GridColumns - 2> cells{};
};

// Step 1: the summary of the base case from the page's own years box.
void summaryFigures(Boxes &boxes, Fill &fill, Page page, double bond, double rate, bool wholeYears)
{
    const PageBoxes own = pageBoxes(page);
    double n = 0;
    // An unreadable years box, or with wholeYears a value toInt16 rejects, leaves n at 0.
    if (const auto years = boxNumber(boxes, own.years)) {
        if (!wholeYears)
            n = *years;
        else if (const auto whole = NumberText::toInt16(*years))
            n = *whole;
    }
    if (const auto payment = Annuity::Pmt(monthlyRate(rate), n * 12, -bond))
        fill.M = *payment;
    fill.T = fill.M * n * 12;
    fill.I = fill.T - bond;
    setBox(boxes, own.payment, NumberText::currency(fill.M));
    setBox(boxes, own.total, NumberText::currency(fill.T));
    setBox(boxes, own.interest, NumberText::currency(fill.I));
}

// Step 2: the rows go, and the ten column headings step from the base column value by
// repeated subtraction (columns 6 to 3) and addition (columns 8 to 12).
void columnHeadings(Grid &grid, Fill &fill, double base, const std::function<OptionalNumber()> &step)
{
    // Rows are cleared first so that AddRow in rowsAndCells starts again at row 1.
    grid.ClearRows();
    setHeading(grid, BaseColumn, NumberText::currency(base));
    fill.running = base;
    // Four columns left of base: with base 1000 and step 100, columns 6 to 3 read 900, 800, 700,
    // 600. A failed step repeats the previous heading.
    for (int column = BaseColumn - 1; column >= 3; --column) {
        if (const auto by = step())
            fill.running = fill.running - *by;
        setHeading(grid, column, NumberText::currency(fill.running));
    }
    fill.running = base;
    // Five columns right of base, 1100 to 1500 in the same example. fill.running ends at the last
    // column's value, which row 1 keeps if its first-row value fails.
    for (int column = BaseColumn + 1; column <= GridColumns; ++column) {
        if (const auto by = step())
            fill.running = fill.running + *by;
        setHeading(grid, column, NumberText::currency(fill.running));
    }
}

// What a failed cell shows: the value of the cell above, a count of 0 ("N/A"), or "N/A".
enum class FailedCell { KeepAbove, Zero, NotAvailable };

// How rowsAndCells fills one page: the row values, the row heading, and how each cell is worked
// out and shown.
struct RowPlan {
    double baseRow;                                             // a row equal to it is the base line
    std::function<OptionalNumber()> firstRow;                   // nullopt: the running value stays
    std::function<OptionalNumber(Grid &, int, double)> nextRow; // (grid, row, running value)
    std::function<std::optional<QString>(double)> rowHeading;   // column 2
    std::function<OptionalNumber(double, double)> cell;         // (row value, column value)
    FailedCell failed;
    // Turns a stored cell value, including the NaN or 0 of a failed cell, into its shown text.
    std::function<std::optional<QString>(double)> cellText;
};

// Steps 3 to 5: eleven rows with their cells and colours, then the base column and cell.
void rowsAndCells(Grid &grid, Fill &fill, const RowPlan &plan)
{
    // The column values, as the headings show them. Nothing writes a heading while the rows
    // are made, so each is read once.
    std::array<OptionalNumber, GridColumns - 2> columnValues;
    // Values come from the heading text, so they carry the rounding of what is shown rather than
    // the exact stepped sums. A heading that does not parse makes every cell in its column fail.
    for (int column = 3; column <= GridColumns; ++column)
        columnValues[std::size_t(column - 3)] = parse(grid.HeadingText(column));
    for (int row = 1; row <= GridRows; ++row) {
        // Row 1 starts five steps below base and each later row adds one step, so row 6 lands on
        // the base value. A nullopt keeps the previous row's running value.
        const OptionalNumber value = row == 1 ? plan.firstRow() : plan.nextRow(grid, row, fill.running);
        if (value)
            fill.running = *value;
        for (int column = 3; column <= GridColumns; ++column) {
            double &cell = fill.cells[std::size_t(column - 3)];
            OptionalNumber result;
            if (const auto &columnValue = columnValues[std::size_t(column - 3)])
                result = plan.cell(fill.running, *columnValue);
            // KeepAbove leaves the cell untouched, Zero stores 0, and NotAvailable stores NaN,
            // which the page's cellText shows as N/A.
            if (result)
                cell = *result;
            else if (plan.failed == FailedCell::Zero)
                cell = 0;
            else if (plan.failed == FailedCell::NotAvailable)
                cell = std::numeric_limits<double>::quiet_NaN();
        }
        // Twelve texts: the row number, the row heading in column 2, then the ten cells, as AddRow
        // lays them out. Text that cannot be made is left empty.
        QStringList texts;
        texts.reserve(GridColumns);
        texts.append(QString::number(row));
        texts.append(plan.rowHeading(fill.running).value_or(QString()));
        for (const double cell : fill.cells)
            texts.append(plan.cellText(cell).value_or(QString()));
        grid.AddRow(texts);
        // Odd rows get the stripe; the base-line colour is set after it, so it wins on the base
        // row.
        if (row % 2 == 1)
            grid.SetBackRowColor(row, StripeColor);
        // If no row value equals baseRow exactly, no row gets the base-line colour here.
        if (fill.running == plan.baseRow) // exact, as the value was made, no tolerance
            grid.SetBackRowColor(row, BaseLineColor);
    }
    // The base column and the cell at row 6, column 7 are marked whatever the row values were.
    grid.SetBackColumnColor(BaseColumn, BaseLineColor);
    grid.SetCellColor(BaseRow, BaseColumn, BaseCellColor);
    grid.SetBold(BaseRow, BaseColumn);
}

std::optional<QString> rateHeading(double value)
{
    // Two decimals with grouping and a trailing %, e.g. 9.75 gives 9.75%. nextRateRow relies on
    // that last character being the %.
    const auto text = NumberText::fixedGrouped(value, 2);
    if (!text)
        return std::nullopt;
    return *text + u'%';
}

// The rate pages' rows: each starts from the heading above it as shown, "%" dropped.
OptionalNumber nextRateRow(Grid &grid, int row, double rateStep)
{
    // Column 2 of the previous row holds the heading rateHeading wrote, and chopped(1) drops its
    // %: 9.75% plus a step of 0.25 gives 10. An empty or unparseable heading keeps the running
    // value.
    const QString above = grid.CellText(row - 1, 2);
    if (above.isEmpty())
        return std::nullopt;
    const auto value = parse(above.chopped(1));
    if (!value)
        return std::nullopt;
    return *value + rateStep;
}

std::function<OptionalNumber()> fixedStep(OptionalNumber step)
{
    // The step is captured by value, so every call returns the same number or the same nullopt.
    return [step] { return step; };
}

// Read once: nothing writes a step box while a page is filled, and the fill asks for its step
// at every heading and row.
std::function<OptionalNumber()> boxStep(const Boxes &boxes, Box box)
{
    return fixedStep(boxNumber(boxes, box));
}

std::function<OptionalNumber()> firstRow(double base, const std::function<OptionalNumber()> &step)
{
    return [base, step]() -> OptionalNumber {
        const auto by = step();
        if (!by)
            return std::nullopt;
        // Five steps below base, so rows 1 to 11 straddle it with the base on row 6: a rate of 11
        // with a step of 0.25 gives 9.75.
        return base - *by * 5;
    };
}

std::function<OptionalNumber(Grid &, int, double)> addStep(const std::function<OptionalNumber()> &step)
{
    // The grid and row are ignored; the next row is the running value plus one step, unrounded.
    return [step](Grid &, int, double running) -> OptionalNumber {
        const auto by = step();
        if (!by)
            return std::nullopt;
        return running + *by;
    };
}

std::optional<QString> currencyText(double value)
{
    return NumberText::currency(value);
}

// The loan and payment pages: rates down the rows, each from the heading above it, and
// money in the cells; a failed cell repeats the one above.
RowPlan rateRows(double rate, double rateStep, std::function<OptionalNumber(double, double)> cell)
{
    // The base row is the rate itself, matched exactly against the row value parsed back from its
    // heading.
    return RowPlan{rate,
                   firstRow(rate, fixedStep(rateStep)),
                   [rateStep](Grid &grid, int row, double) { return nextRateRow(grid, row, rateStep); },
                   rateHeading,
                   std::move(cell),
                   FailedCell::KeepAbove,
                   currencyText};
}

} // namespace

QString boxName(Box box)
{
    // An index outside the enum gives an empty name instead of reading past BoxNames.
    const int index = int(box);
    if (index < 0 || index >= BoxCount)
        return QString();
    return QString::fromLatin1(BoxNames[index]);
}

PageBoxes pageBoxes(Page page)
{
    // TermPage and any value outside the enum both fall through to page 4's boxes.
    switch (page) {
    case RatePage: return {Box::txtNOY, Box::txtMP, Box::txtTR, Box::txtInterest};
    case LoanPage: return {Box::txtNOY2, Box::txtMP2, Box::txtTR2, Box::txtInterest2};
    case PaymentPage: return {Box::txtNOY3, Box::txtMP3, Box::txtTR3, Box::txtInterest3};
    case TermPage: break;
    }
    return {Box::txtNOY4, Box::txtMP4, Box::txtTR4, Box::txtInterest4};
}

void FillLoanGrid(Boxes &boxes, Grid &grid, double bond, double rate, std::int16_t years, double paymentStep,
                  double rateStep)
{
    Fill fill;
    // The summary reads txtNOY2 as whole years, while the cells use the years argument.
    summaryFigures(boxes, fill, LoanPage, bond, rate, true);
    // Columns are payments stepped around the base payment and rows are rates; each cell is the
    // loan that payment repays at that row's rate.
    columnHeadings(grid, fill, fill.M, fixedStep(paymentStep));
    const double periods = double(years) * 12;
    rowsAndCells(grid, fill, rateRows(rate, rateStep, [periods](double r, double c) {
                     return Annuity::PV(monthlyRate(r), periods, -c);
                 }));
}

void FillPaymentGrid(Boxes &boxes, Grid &grid, double bond, double rate, double years)
{
    Fill fill;
    // An unreadable txtRB gives a step of 0. Every row then shows the base rate, and every row
    // gets the base-line colour.
    const double rateStep = boxNumber(boxes, Box::txtRB).value_or(0);
    summaryFigures(boxes, fill, PaymentPage, bond, rate, false);
    // Columns are loans stepped by txtILA around the bond; each cell is the monthly payment for
    // that loan at the row's rate.
    columnHeadings(grid, fill, bond, boxStep(boxes, Box::txtILA));
    const double periods = years * 12;
    rowsAndCells(grid, fill, rateRows(rate, rateStep, [periods](double r, double c) {
                     return Annuity::Pmt(monthlyRate(r), periods, -c);
                 }));
}

void FillRateGrid(Boxes &boxes, Grid &grid, double bond, double rate)
{
    Fill fill;
    // Columns are payments stepped by txtIPB around the base payment, and rows are loans stepped
    // by txtILA around the bond.
    summaryFigures(boxes, fill, RatePage, bond, rate, false);
    columnHeadings(grid, fill, fill.M, boxStep(boxes, Box::txtIPB));
    // The same txtNOY the summary read; an unreadable one gives 0 periods.
    const double periods = boxNumber(boxes, Box::txtNOY).value_or(0) * 12;
    const auto loanStep = boxStep(boxes, Box::txtILA);
    rowsAndCells(grid, fill,
                 RowPlan{bond, firstRow(bond, loanStep), addStep(loanStep), currencyText,
                         [periods](double loan, double payment) -> OptionalNumber {
                             const auto monthly = Annuity::Rate(periods, -payment, loan);
                             if (!monthly)
                                 return std::nullopt;
                             // Monthly rate to annual percent: 0.009167 * 12 * 100 ≈ 11.00.
                             return *monthly * 12 * 100;
                         },
                         FailedCell::NotAvailable,
                         [](double value) -> std::optional<QString> {
                             // NaN marks a cell whose rate failed (FailedCell::NotAvailable).
                             if (std::isnan(value))
                                 return NotAvailable;
                             const auto text = NumberText::roundedNumber(value, 2);
                             if (!text)
                                 return std::nullopt;
                             return *text + u'%';
                         }});
}

void FillTermGrid(Boxes &boxes, Grid &grid, double bond, double rate)
{
    Fill fill;
    summaryFigures(boxes, fill, TermPage, bond, rate, false);
    // Columns are loans stepped by txtILA around the bond. Rows are payments stepped by txtIPB
    // around the base payment, and each cell is a count of months.
    columnHeadings(grid, fill, bond, boxStep(boxes, Box::txtILA));
    // An unreadable txtKRA counts as 0 percent.
    const double keptRate = boxNumber(boxes, Box::txtKRA).value_or(0);
    const auto paymentStep = boxStep(boxes, Box::txtIPB);
    rowsAndCells(grid, fill,
                 RowPlan{fill.M, firstRow(fill.M, paymentStep), addStep(paymentStep),
                         [](double value) { return NumberText::fixedGrouped(value, 2); },
                         [keptRate](double payment, double loan) {
                             return Annuity::NPer(monthlyRate(keptRate), -payment, loan);
                         },
                         FailedCell::Zero,
                         [](double months) -> std::optional<QString> {
                             // A failed term is stored as 0 (FailedCell::Zero), so a count of
                             // exactly 0 also shows N/A.
                             if (months == 0)
                                 return NotAvailable;
                             return NumberText::currency(months);
                         }});
}

void PrepaintGrids(const Grids &grids)
{
    // Column 1 carries the row number; every other column holds a single space.
    QStringList blank(GridColumns, QStringLiteral(" "));
    for (int row = 1; row <= GridRows; ++row) {
        blank[0] = QString::number(row);
        // Null grids are skipped. Rows are appended without clearing, so each call adds eleven
        // rows to each grid.
        for (Grid *grid : grids) {
            if (!grid)
                continue;
            grid->AddRow(blank);
            if (row % 2 == 1)
                grid->SetBackRowColor(row, StripeColor);
            // The base-line colour goes on after the stripe so it wins on row 6. Unlike
            // rowsAndCells, no cell is made bold.
            if (row == BaseRow)
                grid->SetBackRowColor(row, BaseLineColor);
        }
    }
    for (Grid *grid : grids) {
        if (!grid)
            continue;
        grid->SetBackColumnColor(BaseColumn, BaseLineColor);
        grid->SetCellColor(BaseRow, BaseColumn, BaseCellColor);
    }
}

void CalculateAll(Boxes &boxes, const Grids &grids)
{
    const double bond = boxNumber(boxes, Box::txtBond).value_or(0);
    // txtYears as a 16-bit whole number, 0 if it does not convert.
    const std::int16_t years = NumberText::parseInt16(boxes.Text(Box::txtYears)).value_or(0);
    const double rateStep = boxNumber(boxes, Box::txtRB).value_or(0);

    const auto rate = boxNumber(boxes, Box::txtIR);
    const auto paymentStep = boxNumber(boxes, Box::txtIPB);
    // The loan and rate pages also need a readable txtIPB; the payment and term pages need only
    // the rate.
    if (rate && paymentStep && grids[LoanPage])
        FillLoanGrid(boxes, *grids[LoanPage], bond, *rate, years, *paymentStep, rateStep);
    if (rate && paymentStep && grids[RatePage])
        FillRateGrid(boxes, *grids[RatePage], bond, *rate);
    if (rate && grids[PaymentPage])
        FillPaymentGrid(boxes, *grids[PaymentPage], bond, *rate, years);
    if (rate && grids[TermPage])
        FillTermGrid(boxes, *grids[TermPage], bond, *rate);
}

namespace {

// Shared by SetDefaults and ResetBoxes. The money boxes go through currency formatting and keep
// their old text if that fails.
void setInputDefaults(Boxes &boxes, const QDate &today)
{
    setBox(boxes, Box::txtBond, NumberText::currency(100000));
    boxes.SetText(Box::txtIR, QStringLiteral("11"));
    boxes.SetText(Box::txtYears, QStringLiteral("20"));
    boxes.SetText(Box::txtDate, NumberText::date(today));
    boxes.SetText(Box::txtNOY, QStringLiteral("20"));
    boxes.SetText(Box::txtRB, QStringLiteral("0.25"));
    setBox(boxes, Box::txtIPB, NumberText::currency(100));
    setBox(boxes, Box::txtILA, NumberText::currency(1000));
    for (const Box box : {Box::txtNOY2, Box::txtNOY3, Box::txtNOY4})
        boxes.SetText(box, QStringLiteral("20"));
}

} // namespace

void SetDefaults(Boxes &boxes, const QDate &today)
{
    setInputDefaults(boxes, today);
    // txtKRA takes the same 11 as txtIR, as leaveCheck keeps it following txtIR.
    boxes.SetText(Box::txtKRA, QStringLiteral("11"));
}

void ResetBoxes(Boxes &boxes, const QDate &today)
{
    setInputDefaults(boxes, today);
    // Empties the payment, total and interest boxes of all four pages.
    for (int page = 0; page < PageCount; ++page) {
        const PageBoxes own = pageBoxes(Page(page));
        for (const Box box : {own.payment, own.total, own.interest})
            boxes.SetText(box, QString());
    }
    boxes.SetText(Box::txtKRA, QStringLiteral("11"));
}

QString cornerText(Page page)
{
    switch (page) {
    case RatePage: return QStringLiteral("Loan / Pmt");
    case LoanPage: return QStringLiteral("Rate / Pmt");
    case PaymentPage: return QStringLiteral("Rate / Loan");
    case TermPage: break;
    }
    return QStringLiteral("Pmt / Loan");
}

float columnWidth(Page page, int column, float listWidth)
{
    // Works in single precision from an eleventh of the list: a list 11000 wide gives 1000, so a
    // loan page's base column is 940. Column 1 gets no width.
    const float eleventh = listWidth / 11.0f;
    if (column <= 1)
        return 0.0f;
    if (column == GridColumns)
        return eleventh - 10.0f;
    if (page == LoanPage) {
        if (column == 2)
            return eleventh - 80.0f;
        return column == BaseColumn ? eleventh - 60.0f : eleventh - 40.0f;
    }
    // On the other pages column 2 is wide at eleventh + 180 and the rest are eleventh - 60.
    return column == 2 ? eleventh + 180.0f : eleventh - 60.0f;
}

QString columnHeaderText(Page page, int column)
{
    return column == 2 ? cornerText(page) : QString();
}

int columnAlignment(int column)
{
    // Only column 1 is left-aligned.
    return column == 1 ? 0 : 1;
}

std::optional<StepInputs> stepInputsFor(int tab)
{
    // Each page enables the step boxes its fill reads; the rate page, for example, enables txtILA
    // and txtIPB. A tab outside 0 to 3 gives nullopt.
    switch (tab) {
    case RatePage: return StepInputs{true, false, true, false};
    case LoanPage: return StepInputs{false, true, true, false};
    case PaymentPage: return StepInputs{true, true, false, false};
    case TermPage: return StepInputs{true, false, true, true};
    default: return std::nullopt;
    }
}

bool hasLeaveCheck(Box box)
{
    // The twelve input boxes; the page summary boxes have no check.
    switch (box) {
    case Box::txtBond:
    case Box::txtIR:
    case Box::txtYears:
    case Box::txtDate:
    case Box::txtILA:
    case Box::txtRB:
    case Box::txtIPB:
    case Box::txtKRA:
    case Box::txtNOY:
    case Box::txtNOY2:
    case Box::txtNOY3:
    case Box::txtNOY4: return true;
    default: return false;
    }
}

LeaveResult leaveCheck(Box box, const QString &text)
{
    LeaveResult result;
    // Sets the message and returns a copy of the result as it stands.
    const auto invalid = [&result] {
        result.message = LeaveMessage::InvalidValue;
        return result;
    };
    // The date is checked first and rewritten in the general date form, so it never reaches the
    // number parse.
    if (box == Box::txtDate) {
        const auto date = DateText::read(text);
        if (!date)
            return invalid();
        result.newText = DateText::general(*date);
        return result;
    }
    if (!hasLeaveCheck(box))
        return result;
    const auto value = parse(text);
    if (!value)
        return invalid();
    switch (box) {
    case Box::txtBond:
    case Box::txtILA:
    case Box::txtIPB: result.newText = NumberText::currency(*value); break;
    // txtIR's text is handed on unchanged for txtKRA; txtIR itself is not rewritten.
    case Box::txtIR: result.kraText = text; break;
    case Box::txtRB:
        // 0 and 20 are both accepted; a value out of range gives a message but no rewrite.
        if (*value < 0 || *value > 20)
            result.message = LeaveMessage::RateStepRange;
        break;
    case Box::txtYears:
    case Box::txtNOY:
    case Box::txtNOY2:
    case Box::txtNOY3:
    case Box::txtNOY4: {
        // Years must first convert to a whole 16-bit number. txtYears then accepts 0 to 40 and the
        // page years boxes 1 to 40.
        const auto years = NumberText::toInt16(*value);
        if (!years)
            return invalid();
        const int lowest = box == Box::txtYears ? 0 : 1;
        if (*years < lowest || *years > 40)
            result.message = LeaveMessage::YearsRange;
        break;
    }
    default: break;
    }
    return result;
}

MessageText messageText(LeaveMessage message)
{
    switch (message) {
    case LeaveMessage::InvalidValue:
        return {QStringLiteral("You have entered an invalid value, please enter a new value."),
                QStringLiteral("Invalid value")};
    case LeaveMessage::YearsRange:
        return {QStringLiteral("This value must be between 0 and 40 years!"),
                QStringLiteral("Invalid Value")};
    case LeaveMessage::RateStepRange:
        return {QStringLiteral("This value must be between 0 and 20."), QStringLiteral("Invalid value")};
    case LeaveMessage::None: break;
    }
    // LeaveMessage::None gives an empty text and title.
    return {};
}

} // namespace Wendmoor
