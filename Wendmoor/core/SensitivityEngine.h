#pragma once

#include "Core/Rgb.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

// Wendmoor's calculations, free of widgets: four pages, each an 11-by-10 grid in which two of
// payment, loan amount, rate and term step around their base values and the cells hold the
// third. The window's text boxes and grids are reached through the two interfaces below, so
// that every figure is read back from the text that shows it, as on screen.
namespace Wendmoor {

// Colours as the grid control takes them (Core::rgb).
constexpr std::int32_t StripeColor = Core::rgb(236, 238, 247); // the suite's alternate-row colour
constexpr std::int32_t BaseLineColor = Core::rgb(252, 255, 156);
constexpr std::int32_t BaseCellColor = Core::rgb(255, 191, 191);

// The pages by tab index, and their grids in the same order.
enum Page { RatePage = 0, LoanPage = 1, PaymentPage = 2, TermPage = 3 };
constexpr int PageCount = 4;

// Rows and columns of every grid, numbered from 1 as the grid control numbers them.
constexpr int GridRows = 11;
constexpr int GridColumns = 12;
constexpr int BaseRow = 6;
constexpr int BaseColumn = 7;

// The window's text boxes, by their design names.
enum class Box {
    txtBond,
    txtIR,
    txtYears,
    txtDate,
    txtILA,
    txtRB,
    txtIPB,
    txtKRA,
    txtNOY,
    txtNOY2,
    txtNOY3,
    txtNOY4,
    txtMP,
    txtTR,
    txtInterest,
    txtMP2,
    txtTR2,
    txtInterest2,
    txtMP3,
    txtTR3,
    txtInterest3,
    txtMP4,
    txtTR4,
    txtInterest4,
};
constexpr int BoxCount = int(Box::txtInterest4) + 1;
QString boxName(Box box);

// The boxes a page works with.
struct PageBoxes {
    Box years, payment, total, interest;
};
PageBoxes pageBoxes(Page page);

// The text boxes: the store of every input and summary figure.
class Boxes {
public:
    virtual ~Boxes() = default;
    virtual QString Text(Box box) const = 0;
    virtual void SetText(Box box, const QString &text) = 0;
};

// What a page does with its grid; the window hands these on to the grid control.
class Grid {
public:
    virtual ~Grid() = default;
    virtual void ClearRows() = 0;
    virtual QString HeadingText(int column) const = 0;
    virtual void SetHeadingText(int column, const QString &text) = 0;
    // Appends a row; texts[0] is column 1 (the row number), texts[k] column k + 1.
    virtual void AddRow(const QStringList &texts) = 0;
    virtual QString CellText(int row, int column) const = 0;
    virtual void SetBold(int row, int column) = 0;
    virtual void SetBackRowColor(int row, std::int32_t colour) = 0;
    virtual void SetBackColumnColor(int column, std::int32_t colour) = 0;
    virtual void SetCellColor(int row, int column, std::int32_t colour) = 0;
};

using Grids = std::array<Grid *, PageCount>; // by Page

// Page procedures. Each rebuilds its page's three summary boxes and its grid; what they
// read of the other boxes themselves is said with each.
// Loan page: cells are the loan a monthly payment repays; reads txtNOY2.
void FillLoanGrid(Boxes &boxes, Grid &grid, double bond, double rate, std::int16_t years, double paymentStep,
                  double rateStep);
// Rate page: cells are the annual rate; reads txtILA, txtIPB and txtNOY.
void FillRateGrid(Boxes &boxes, Grid &grid, double bond, double rate);
// Payment page: cells are the monthly payment; reads txtNOY3, txtILA and txtRB.
void FillPaymentGrid(Boxes &boxes, Grid &grid, double bond, double rate, double years);
// Term page: cells are the number of months at the kept rate; reads txtNOY4, txtILA, txtIPB
// and txtKRA.
void FillTermGrid(Boxes &boxes, Grid &grid, double bond, double rate);

// Eleven blank rows with the stripe and base colours in every grid.
void PrepaintGrids(const Grids &grids);

// Recomputes all four pages from the boxes, in the order loan, rate, payment, term. A bond,
// years or rate step that does not convert counts as 0; an interest rate that does not
// convert leaves every page as it was; a payment step that does not convert leaves the loan
// and rate pages as they were.
void CalculateAll(Boxes &boxes, const Grids &grids);

// The start-up texts of the inputs (today's date in txtDate).
void SetDefaults(Boxes &boxes, const QDate &today);
// Reset: the start-up texts again and empty summary boxes; the grids' rows are the window's.
void ResetBoxes(Boxes &boxes, const QDate &today);

// The grids' columns: header text, width in twips (worked out in single precision from the
// list's width) and alignment (0 left, 1 right).
QString cornerText(Page page);
float columnWidth(Page page, int column, float listWidth);
QString columnHeaderText(Page page, int column);
int columnAlignment(int column);

// The step inputs enabled on a page: txtILA, txtRB, txtIPB, txtKRA. Any other tab: nothing.
struct StepInputs {
    bool ila, rb, ipb, kra;
};
std::optional<StepInputs> stepInputsFor(int tab);

// The check run when an input box loses the focus.
enum class LeaveMessage { None, InvalidValue, YearsRange, RateStepRange };
struct LeaveResult {
    LeaveMessage message = LeaveMessage::None;
    std::optional<QString> newText; // the box's own text rewritten
    std::optional<QString> kraText; // txtKRA follows txtIR
};
// Boxes without a check answer None.
LeaveResult leaveCheck(Box box, const QString &text);
bool hasLeaveCheck(Box box);
struct MessageText {
    QString text;
    QString title;
};
MessageText messageText(LeaveMessage message);

} // namespace Wendmoor
