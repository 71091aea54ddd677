/*
 * Builds the calculator window and carries its data between the boxes and the tax calculation. The
 * constructor lays out the price and term inputs, three buttons and a two-tab strip whose tables
 * are rows of three boxes, then wires the buttons and the leave checks. Geometry is given in twips
 * and converted through twipsRect and twipsSize. Form_Load must run after construction, since
 * InitCalculator recolours controls the constructor made and then fills in the defaults. Calculate
 * reads the input boxes' texts into TaxInputs, runs calculateTaxes and writes every TaxResults
 * field back into the read-only boxes.
 */
#include "Brenvolt/window/frmMain.h"

#include "Common/AdvButton.h"
#include "Common/DesignWidgets.h"
#include "Common/StripPage.h"
#include "Common/Tabrill.h"
#include "Core/NumberText.h"
#include "Platform/Environment.h"
#include "Platform/FixedWindow.h"
#include "Platform/MessageBoxes.h"
#include "Platform/Shell.h"
#include "Platform/SuiteIcon.h"
#include "Platform/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

using Platform::twipsRect;

namespace Brenvolt {

namespace {

// Sizes and positions in twips. The three columns start 1200 twips apart, and the row labels end
// at 3015, just left of the first column.
constexpr double WindowWidth = 8895;
constexpr double WindowHeight = 7530;
constexpr double StripWidth = 8655;
constexpr double StripHeight = 4815;
constexpr double BoxWidth = 1215;
constexpr double BoxHeight = 315;
constexpr double RowLabelLeft = 720;
constexpr double RowLabelWidth = 2295;
constexpr double ColumnLeft[Columns] = {3120, 4320, 5520};
const char *const ColumnHeadings[Columns] = {"Personal", "(Pty) / CC", "Trust"};

// Shared by the price and term checks, which show it under InvalidValueTitle; InvalidRateText is
// shown by the rate check with an empty title.
const QString InvalidValueText =
    QStringLiteral("You have entered an invalid value, please enter a new value.");
const QString InvalidValueTitle = QStringLiteral("Invalid value");
const QString InvalidRateText =
    QStringLiteral("The value you have entered is invalid, please enter a new value.");

// The suite's Arial at the given size and weight, with italic added on top.
QFont arial(double points, bool bold = false, bool italic = false)
{
    QFont font = arialFont(points, bold);
    font.setItalic(italic);
    return font;
}

// Vertical centring is always added to the horizontal alignment passed in; the default height of
// 255 twips is one text line.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption, double left, double top,
                  double width, double height = 255, Qt::Alignment align = Qt::AlignLeft)
{
    return designLabel(parent, name, caption, twipsRect(left, top, width, height), align | Qt::AlignVCenter);
}

// Numeric entry box: right-aligned text, one table cell (BoxWidth by BoxHeight) unless a size is
// given.
QLineEdit *makeBox(QWidget *parent, const QString &name, double left, double top, double width = BoxWidth,
                   double height = BoxHeight)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(twipsRect(left, top, width, height));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

// Changes only the Base role, the background of the editable area, so the box's other palette
// colours stay as they were.
void setBackColor(QLineEdit *box, Platform::RgbValue colour)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, Platform::toQColor(colour));
    box->setPalette(palette);
}

// Marks a headline result: red text in bold 8.25 point.
void setRed(QLineEdit *box)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Text, Qt::red);
    box->setPalette(palette);
    box->setFont(arial(8.25, true));
}

// Gives an empty string when NumberText::currency has no text for the value.
QString currencyText(double value)
{
    return NumberText::currency(value).value_or(QString());
}

// The pale panel behind the entity table: light blue-grey to white, left to right.
class Surface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Painted in the page's own twips, the panel starts at 1770, just above the page heading
        // at 1800, so the heading and the table sit on the gradient.
        const QRect panel = twipsRect(10, 1770, 8625, 3030);
        QLinearGradient gradient(panel.topLeft(), panel.topRight());
        gradient.setColorAt(0, QColor(214, 220, 236));
        gradient.setColorAt(1, Qt::white);
        painter.fillRect(panel, gradient);
    }
};

// A tab page whose controls are placed in the strip's own twips, as the design gives them,
// under its heading.
class DesignPage : public StripPage {
public:
    // The surface covers the whole strip area, and the heading runs centred and bold across nearly
    // its full width.
    DesignPage(Tabrill *strip, const QString &heading) : StripPage(strip)
    {
        auto *surface = new Surface;
        surface->setObjectName(QStringLiteral("surface"));
        surface->resize(Platform::twipsSize(StripWidth, StripHeight));
        setSurface(surface);
        auto *title = makeLabel(surface, QString(), heading, 120, 1800, 8415, 255, Qt::AlignHCenter);
        title->setFont(arial(8.25, true));
    }
};

// Each heading has the same left and width as its column's boxes, so centring puts it over the
// box.
void addColumnHeadings(QWidget *surface, double top)
{
    for (int k = 0; k < Columns; ++k)
        makeLabel(surface, QString(), QString::fromLatin1(ColumnHeadings[k]), ColumnLeft[k], top, BoxWidth,
                  255, Qt::AlignHCenter);
}

// One table row: the label at the left and a box in each column.
BoxRow addRow(QWidget *surface, const QString &caption, const QString &boxName, double top,
              bool boldLabel = false)
{
    // Right-aligned so the caption ends against the first column.
    auto *label =
        makeLabel(surface, QString(), caption, RowLabelLeft, top, RowLabelWidth, BoxHeight, Qt::AlignRight);
    if (boldLabel)
        label->setFont(arial(8.25, true));
    // Starts as three null pointers and is filled column by column; the names gain 1 to 3, so
    // "txtMTR" gives txtMTR1, txtMTR2 and txtMTR3.
    BoxRow row{};
    for (int k = 0; k < Columns; ++k)
        row[k] = makeBox(surface, boxName + QString::number(k + 1), ColumnLeft[k], top);
    return row;
}

void setReadOnly(const BoxRow &row)
{
    for (QLineEdit *box : row)
        box->setReadOnly(true);
}

// Reads one row's three texts in column order, the form TaxInputs takes them in.
ColumnTexts texts(const BoxRow &row)
{
    ColumnTexts result;
    for (int k = 0; k < Columns; ++k)
        result[k] = row[k]->text();
    return result;
}

void setTexts(const BoxRow &row, const ColumnTexts &values)
{
    for (int k = 0; k < Columns; ++k)
        row[k]->setText(values[k]);
}

} // namespace

// The order matters: the strip must exist before the two pages add their tabs to it, and the
// handlers are wired only once every box they capture exists. Sizing and centring come last, once
// all controls are placed.
frmMain::frmMain(QWidget *parent) : QWidget(parent, Platform::FixedWindowFlags)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowIcon(Platform::suiteIcon());
    setWindowTitle(QStringLiteral("Brenvolt"));
    setFont(arial(8.25));

    buildInputs();
    buildButtons();
    Tabrill1 = new Tabrill(this);
    Tabrill1->setObjectName(QStringLiteral("Tabrill1"));
    Tabrill1->setGeometry(twipsRect(120, 2640, StripWidth, StripHeight));

    buildIncomePage();
    buildCgtPage();
    // Tab 0 is made active once both tabs are in the strip.
    Tabrill1->setDesignActiveTab(0);

    wireHandlers();
    Platform::fixAndCentre(this, Platform::twipsSize(WindowWidth, WindowHeight));
}

// The prices and the term at the top.
void frmMain::buildInputs()
{
    // Kept as a member because InitCalculator recolours it.
    Label34 = makeLabel(this, QStringLiteral("Label34"), QStringLiteral("Brenvolt"), 1080, 120, 5535, 255,
                        Qt::AlignHCenter);
    Label34->setFont(arial(9.75, true));
    makeLabel(this, QStringLiteral("Label1"), QStringLiteral("Purchase Price"), 120, 960, 1935, 255,
              Qt::AlignRight);
    // The three inputs share a left and width but not a height (255, 285 and 240 twips).
    txtPP = makeBox(this, QStringLiteral("txtPP"), 2160, 960, 1215, 255);
    makeLabel(this, QStringLiteral("Label33"), QStringLiteral("(All cost included minus VAT)"), 3480, 960,
              3495)
        ->setFont(arial(8.25, false, true));
    makeLabel(this, QStringLiteral("Label2"), QStringLiteral("Selling Price"), 120, 1240, 1935, 255,
              Qt::AlignRight);
    txtSP = makeBox(this, QStringLiteral("txtSP"), 2160, 1240, 1215, 285);
    makeLabel(this, QStringLiteral("Label32"), QStringLiteral("(After estate agents commission and VAT)"),
              3480, 1320, 3135)
        ->setFont(arial(8.25, false, true));
    makeLabel(this, QStringLiteral("Label4"), QStringLiteral("Term in years"), 120, 1560, 1935, 255,
              Qt::AlignRight);
    txtYears = makeBox(this, QStringLiteral("txtYears"), 2160, 1560, 1215, 240);
}

void frmMain::buildButtons()
{
    // Every button gets border style 3 and a height of 375 twips; only Calculate is bold.
    const auto button = [this](const QString &name, const QString &caption, double left, double top,
                               double width, bool bold) {
        auto *b = new AdvButton(caption, this);
        b->setObjectName(name);
        b->setBorderStyle(3);
        b->setFont(arial(8.25, bold));
        b->setTwipsGeometry(left, top, width, 375);
        return b;
    };
    cmdCalculate = button(QStringLiteral("cmdCalculate"), QStringLiteral("Calculate"), 6930, 840, 1815, true);
    CmdReset = button(QStringLiteral("CmdReset"), QStringLiteral("Reset"), 6960, 1320, 855, false);
    cmdHelp = button(QStringLiteral("cmdHelp"), QStringLiteral("Help"), 7860, 1320, 855, false);
}

// The member pointer in each design stores the built row in the frmMain field it names. For
// example {"Tax Payable", "txtTP", 3000, true, &frmMain::txtTP} fills txtTP with the boxes txtTP1
// to txtTP3 at top 3000.
void frmMain::addRows(QWidget *surface, std::span<const RowDesign> rows)
{
    for (const RowDesign &row : rows)
        this->*row.boxes = addRow(surface, QString::fromLatin1(row.caption), QString::fromLatin1(row.name),
                                  row.top, row.boldLabel);
}

void frmMain::buildIncomePage()
{
    // Tab 0: the gain as income.
    auto *income = new DesignPage(
        Tabrill1, QStringLiteral("Income Tax payable in different enities if you trade in property"));
    income->setObjectName(QStringLiteral("IncomePage"));
    Tabrill1->addTab(income, QStringLiteral("Income Tax Payable"));
    QWidget *s0 = income->surface();
    makeLabel(s0, QString(), QStringLiteral("Profit/Loss"), 1080, 855, 1935, BoxHeight, Qt::AlignRight);
    txtPL = makeBox(s0, QStringLiteral("txtPL"), 3120, 855);
    makeLabel(s0, QString(), QStringLiteral("Growth on property (Compounded)"), 240, 1215, 2775, BoxHeight,
              Qt::AlignRight);
    txtPropGrowth = makeBox(s0, QStringLiteral("txtPropGrowth"), 3120, 1215);
    makeLabel(s0, QString(), QStringLiteral("%"), 4440, 1215, 255, BoxHeight);
    addColumnHeadings(s0, 2280);
    // The rows are 360 twips apart, a box height plus a 45-twip gap.
    const RowDesign rows[] = {
        {"Marginal Tax Rate (Maximums)", "txtMTR", 2640, false, &frmMain::txtMTR},
        {"Tax Payable", "txtTP", 3000, true, &frmMain::txtTP},
        {"As % (Effective)", "txtAS", 3360, false, &frmMain::txtAS},
        {"Selling Price after tax", "txtSPaT", 3720, false, &frmMain::txtSPaT},
        {"Growth after tax", "txtGaT", 4080, false, &frmMain::txtGaT},
    };
    addRows(s0, rows);
    // Of the table rows, only the marginal rates in txtMTR stay editable; the rest are results.
    for (const BoxRow &row : {txtTP, txtAS, txtSPaT, txtGaT})
        setReadOnly(row);
    // The tax payable row is the one shown in red.
    for (QLineEdit *box : txtTP)
        setRed(box);
}

void frmMain::buildCgtPage()
{
    // Tab 1: the gain as a capital gain.
    auto *cgt = new DesignPage(Tabrill1, QStringLiteral("Capital gains tax payable in different entities."));
    cgt->setObjectName(QStringLiteral("CgtPage"));
    Tabrill1->addTab(cgt, QStringLiteral("CGT Payable"));
    QWidget *s1 = cgt->surface();
    makeLabel(s1, QString(), QStringLiteral("Profit"), 1320, 735, 975, BoxHeight, Qt::AlignRight);
    txtProfit = makeBox(s1, QStringLiteral("txtProfit"), 2400, 735);
    makeLabel(s1, QString(), QStringLiteral("Minus Capital Expenditure"), 120, 1080, 2175, BoxHeight,
              Qt::AlignRight);
    txtMCE = makeBox(s1, QStringLiteral("txtMCE"), 2400, 1080);
    makeLabel(s1, QString(), QStringLiteral("Profit/Loss"), 3600, 720, 1935, BoxHeight, Qt::AlignRight);
    txtPL2 = makeBox(s1, QStringLiteral("txtPL2"), 5640, 720);
    makeLabel(s1, QString(), QStringLiteral("Growth on property"), 3720, 1080, 1815, BoxHeight,
              Qt::AlignRight);
    txtGPC = makeBox(s1, QStringLiteral("txtGPC"), 5640, 1080);
    makeLabel(s1, QString(), QStringLiteral("%"), 6960, 1080, 255, BoxHeight);
    makeLabel(s1, QString(), QStringLiteral("(Compounded)"), 7200, 1080, 1335, BoxHeight)
        ->setFont(arial(8.25, false, true));
    addColumnHeadings(s1, 2160);
    // "txtSP" yields the objects txtSP1 to txtSP3; they are stored in txtSPn so they do not clash
    // with the top selling-price box.
    const RowDesign rows[] = {
        {"Marginal Tax Rate", "txt2MTR", 2520, false, &frmMain::txt2MTR},
        {"Taxable Amount", "txt2TA", 2880, false, &frmMain::txt2TA},
        {"CGT Payable", "txtCGT", 3240, true, &frmMain::txtCGT},
        {"As % (Efective)", "txt2As", 3600, false, &frmMain::txt2As},
        {"Selling Price after tax", "txtSP", 3960, false, &frmMain::txtSPn},
        {"Growth after tax", "txt2Gat", 4320, false, &frmMain::txt2Gat},
    };
    addRows(s1, rows);
    // Computed figures; txtMCE, the capital expenditure, stays editable as an input.
    for (QLineEdit *box : {txtProfit, txtPL2, txtGPC})
        box->setReadOnly(true);
    // Only txt2MTR stays editable. txt2TA is still read by CalculateTaxes, so its values come only
    // from PutDefaults.
    for (const BoxRow &row : {txt2TA, txtCGT, txt2As, txtSPn, txt2Gat})
        setReadOnly(row);
    for (QLineEdit *box : txtCGT)
        setRed(box);
}

// The buttons' handlers and the leave checks.
void frmMain::wireHandlers()
{
    connect(cmdCalculate, &AdvButton::Click, this, &frmMain::cmdCalculate_Click);
    connect(CmdReset, &AdvButton::Click, this, &frmMain::CmdReset_Click);
    connect(cmdHelp, &AdvButton::Click, this, &frmMain::cmdHelp_Click);
    // Copied into each lambda by value, so the checks do not depend on this local outliving the
    // function.
    const LeaveCheck::Rejection invalidValue{InvalidValueText, InvalidValueTitle};
    LeaveCheck::install(txtPP, [this, invalidValue] {
        return LeaveCheck::unless(isValidPrice(txtPP->text()), invalidValue);
    });
    LeaveCheck::install(txtSP, [this, invalidValue] {
        return LeaveCheck::unless(isValidPrice(txtSP->text()), invalidValue);
    });
    LeaveCheck::install(txtYears, [this, invalidValue] {
        return LeaveCheck::unless(isValidYears(txtYears->text()), invalidValue);
    });
    // Each lambda captures its own column, so a box's check looks only at that box.
    for (int column = 0; column < Columns; ++column)
        LeaveCheck::install(txt2MTR[column], [this, column] { return txt2MTR_LostFocus(column); });
}

frmMain::~frmMain()
{
    // The boxes lose the focus as the window goes: that is no leaving to check.
    LeaveCheck::uninstallAll(this);
}

void frmMain::Form_Load()
{
    // Set before InitCalculator runs and, in the shown code, never cleared.
    ErrIgnore = true;
    InitCalculator();
}

void frmMain::InitCalculator()
{
    QPalette heading = Label34->palette();
    heading.setColor(QPalette::WindowText, Platform::toQColor(HeadingForeColor));
    Label34->setPalette(heading);
    Tabrill1->setStripBackColor(PanelBackColor);

    // The colour is set on one box and read back as an RgbValue, then applied to six rows (txtTP,
    // txtAS, txtGaT, txt2MTR, txt2TA, txtSPn). The other rows keep their default background.
    setBackColor(txtTP[0], ResultBackColor);
    const Platform::RgbValue back = Platform::fromQColor(txtTP[0]->palette().color(QPalette::Base));
    for (const BoxRow &row : {txtTP, txtAS, txtGaT, txt2MTR, txt2TA, txtSPn})
        for (QLineEdit *box : row)
            setBackColor(box, back);

    // The first load also fills the profit/loss box; Reset does not.
    PutDefaults(true);
}

void frmMain::PutDefaults(bool withProfitLoss)
{
    txtPP->setText(currencyText(Defaults::PurchasePrice));
    txtSP->setText(currencyText(Defaults::SellingPrice));
    // Reset passes false because it clears txtPL straight afterwards.
    if (withProfitLoss)
        txtPL->setText(currencyText(Defaults::ProfitLoss));
    // The term is set as a plain default, not through currencyText. Both tabs' rate rows get the
    // same default marginal rates.
    txtYears->setText(Defaults::Years);
    setTexts(txtMTR, Defaults::MarginalRates);
    setTexts(txt2MTR, Defaults::MarginalRates);
    setTexts(txt2TA, Defaults::TaxableAmounts);
    txtMCE->setText(currencyText(Defaults::CapitalExpenditure));
}

void frmMain::cmdCalculate_Click()
{
    CalculateTaxes();
}

void frmMain::CalculateTaxes()
{
    // Only the inputs are read: prices, term, capital expenditure, both tabs' rate rows and the
    // taxable amounts. No result box is read, so a calculation never depends on the one before.
    TaxInputs in;
    in.PP = txtPP->text();
    in.SP = txtSP->text();
    in.Years = txtYears->text();
    in.MCE = txtMCE->text();
    in.MTR2 = texts(txt2MTR);
    in.TA2 = texts(txt2TA);
    in.MTR = texts(txtMTR);
    const TaxResults out = calculateTaxes(in);

    // Every result field is written, and these include txtPL and txtPropGrowth on tab 0.
    txtProfit->setText(out.Profit);
    txtPL2->setText(out.PL2);
    txtGPC->setText(out.GPC);
    setTexts(txtCGT, out.CGT);
    setTexts(txt2As, out.As2);
    setTexts(txtSPn, out.SP);
    setTexts(txt2Gat, out.Gat2);
    txtPropGrowth->setText(out.PropGrowth);
    txtPL->setText(out.PL);
    setTexts(txtTP, out.TP);
    setTexts(txtAS, out.AS);
    setTexts(txtSPaT, out.SPaT);
    setTexts(txtGaT, out.GaT);
}

void frmMain::CmdReset_Click()
{
    // The inputs return to their defaults; then every box CalculateTaxes fills is emptied, txtPL
    // included.
    PutDefaults(false);
    for (QLineEdit *box : {txtProfit, txtPL2, txtGPC, txtPL, txtPropGrowth})
        box->clear();
    for (const BoxRow &row : {txtTP, txtAS, txtSPaT, txtGaT, txtCGT, txt2As, txtSPn, txt2Gat})
        for (QLineEdit *box : row)
            box->clear();
}

void frmMain::cmdHelp_Click()
{
    // A missing page shows nothing of the program's own.
    Platform::shell().openDocument(this, Platform::programFile(QStringLiteral("help/CGTHelp.htm")));
}

std::optional<LeaveCheck::Rejection> frmMain::txt2MTR_LostFocus(int column)
{
    // at() throws std::out_of_range for a column outside 0 to 2.
    QLineEdit *box = txt2MTR.at(column);
    const auto rewritten = normalisedPercent(box->text());
    // On success the normalised percentage replaces the text before focus leaves. With no rewrite
    // the text stays as typed and the rate message is the rejection.
    if (rewritten)
        box->setText(*rewritten);
    // No title of its own: the program's title shows.
    return LeaveCheck::unless(rewritten.has_value(), LeaveCheck::Rejection{InvalidRateText, QString()});
}

void frmMain::paintEvent(QPaintEvent *)
{
    // The background picture: pale blue-grey, an input panel with a small house emblem at
    // the top left, a button panel at the top right and a band beneath them.
    QPainter painter(this);
    // Antialiasing smooths the rounded panels and the emblem's slanted roof lines.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(226, 230, 240));
    const QColor panelFill(244, 245, 250);
    const QColor panelEdge(168, 176, 202);
    painter.setPen(panelEdge);
    painter.setBrush(panelFill);
    // The input panel and the button panel, with corners rounded by 6 pixels.
    painter.drawRoundedRect(QRectF(twipsRect(60, 60, 6780, 1860)), 6, 6);
    painter.drawRoundedRect(QRectF(twipsRect(6870, 600, 1965, 1320)), 6, 6);
    const QRect band = twipsRect(0, 2040, WindowWidth, 480);
    // The band fades top to bottom into the window's own fill colour, so its lower edge blends
    // into the background.
    QLinearGradient bandFill(band.topLeft(), band.bottomLeft());
    bandFill.setColorAt(0, QColor(198, 204, 226));
    bandFill.setColorAt(1, QColor(226, 230, 240));
    painter.fillRect(band, bandFill);

    // The house emblem beside the title.
    const QRectF house = QRectF(twipsRect(300, 150, 540, 480));
    QPainterPath roof;
    // The roof rises from 45% of the emblem's height at each side to an apex at the top centre.
    roof.moveTo(house.left(), house.top() + house.height() * 0.45);
    roof.lineTo(house.center().x(), house.top());
    roof.lineTo(house.right(), house.top() + house.height() * 0.45);
    // This two-pixel pen in the heading colour outlines the roof, walls and door.
    painter.setPen(QPen(Platform::toQColor(HeadingForeColor), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(roof);
    // The walls are 70% of the emblem's width, centred, and start at 42% of its height, just above
    // the eaves, so roof and walls join.
    const QRectF walls(house.left() + house.width() * 0.15, house.top() + house.height() * 0.42,
                       house.width() * 0.7, house.height() * 0.58);
    painter.setBrush(QColor(236, 238, 247));
    painter.drawRect(walls);
    painter.setBrush(Platform::toQColor(HeadingForeColor));
    // The door is 24% of the wall width and 55% of the wall height, centred on the walls' bottom
    // edge and filled with the heading colour.
    painter.drawRect(QRectF(walls.center().x() - walls.width() * 0.12, walls.bottom() - walls.height() * 0.55,
                            walls.width() * 0.24, walls.height() * 0.55));
}

} // namespace Brenvolt
