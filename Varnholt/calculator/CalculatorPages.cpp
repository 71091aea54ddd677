/*
 * Builds the calculator's widgets: the input panel above the tab strip and the seven tab pages,
 * all positioned in twips. Each page's constructor fills the member pointers that the calculator
 * later wires and reads. Most result boxes are locked text boxes with a right-aligned caption,
 * placed on a fixed row grid. Strategy check boxes and rate boxes sit inside group-box frames,
 * positioned from the frame's corner. keyboardOrder lists each page's controls in sequence, and
 * the year buttons draw arrow icons on demand from a picture cached on the style.
 */
#include "Varnholt/calculator/CalculatorPages.h"

#include "Common/AdvButton.h"
#include "GridControl/LVG.h"
#include "Platform/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QRadioButton>
#include <QStyle>
#include <QVariant>

namespace {

constexpr Qt::Alignment Left = Qt::AlignLeft;
constexpr Qt::Alignment Right = Qt::AlignRight;
// Standard height in twips for single-line boxes and their captions.
constexpr double BoxHeight = 285;

// Result boxes stand in rows of this spacing, from the first row below the tab row.
constexpr double FirstRow = 1080;
constexpr double RowStep = 360;
// Row n's top in twips, e.g. row(0) = 1080, row(3) = 2160, row(5) = 2880.
double row(int n)
{
    return FirstRow + n * RowStep;
}

// A locked result box with its caption right-aligned in front of it.
TextBox *resultBox(DesignPage *page, const char *name, const QString &caption, double captionLeft,
                   double boxLeft, double top, double boxWidth, const QString &toolTip = QString(),
                   const char *captionName = nullptr)
{
    // The caption ends 105 twips before its box, e.g. captionLeft 240 and boxLeft 3000 give a
    // caption 2655 wide.
    const double captionWidth = boxLeft - 105 - captionLeft;
    // A caption name makes the caption a named label, such as Label9 or Label10, so it can be
    // found by that name. Otherwise it is an anonymous caption.
    if (captionName)
        page->addLabel(captionName, caption, captionLeft, top, captionWidth, BoxHeight, Right);
    else
        page->addCaption(caption, captionLeft, top, captionWidth, BoxHeight, Right);
    TextBox *box = page->addTextBox(name, boxLeft, top, boxWidth, BoxHeight, Right, QString(), toolTip);
    Design::lock(box);
    return box;
}

// A control inside a frame, at a position (twips) from the frame's corner.
template <typename W>
W *inFrame(QWidget *frame, W *control, double left, double top, double width, double height)
{
    // Once parented to the frame, the geometry is measured from the frame's corner, and twipsRect
    // converts it.
    control->setParent(frame);
    control->setGeometry(Platform::twipsRect(left, top, width, height));
    return control;
}

TextBox *frameBox(QWidget *frame, const char *name, double left, double top, double width,
                  Qt::Alignment alignment, const QString &text, const QString &toolTip = QString())
{
    auto *box = inFrame(frame, new TextBox, left, top, width, BoxHeight);
    box->setObjectName(QString::fromLatin1(name));
    // The caller's horizontal alignment is kept, with vertical centring added.
    box->setAlignment(alignment | Qt::AlignVCenter);
    box->setText(text);
    box->setToolTip(toolTip);
    return box;
}

QLabel *frameLabel(QWidget *frame, const char *name, const QString &caption, double left, double top,
                   double width, Qt::Alignment alignment = Left)
{
    auto *label = inFrame(frame, new QLabel(caption), left, top, width, BoxHeight);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// The design's check boxes keep their caption close to the box, as the desktop it was made on
// did; with the toolkit's wider gap "Single Payment" runs up against the amount box beside it.
class CloseCaptionStyle : public QProxyStyle {
public:
    // Only the gap between box and caption changes, to 3 pixels; every other metric comes from the
    // base style.
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_CheckBoxLabelSpacing)
            return 3;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QCheckBox *strategyBox(QWidget *frame, const char *name, const QString &caption, const QString &toolTip,
                       double left, int rowIndex, double width)
{
    // Strategy rows start at 480 and step by 360 inside the frame, so rows 0 to 3 sit at 480, 840,
    // 1200 and 1560.
    auto *box = inFrame(frame, new QCheckBox(caption), left, 480 + rowIndex * 360, width, 255);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(toolTip);
    // One style for the frame's boxes, owned beside the frame (by its page), so that it outlives
    // every box it draws.
    QObject *owner = frame->parent() ? frame->parent() : frame;
    // The search covers direct children only, so the first box creates the style and the frame's
    // later boxes reuse it.
    auto *style = owner->findChild<CloseCaptionStyle *>(QString(), Qt::FindDirectChildrenOnly);
    if (!style) {
        style = new CloseCaptionStyle;
        style->setParent(owner);
    }
    // setStyle does not take ownership, which is why the style needs the parent found above.
    box->setStyle(style);
    return box;
}

QGroupBox *frame(DesignPage *page, const char *name, const QString &caption, double left, double top,
                 double width, double height)
{
    auto *box = page->place(new QGroupBox(caption), left, top, width, height);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// The style's arrow. The style decodes every size of its picture (up to 128 px) each time it
// is asked for one, and the year buttons sit on pages a user has not opened yet: the buttons
// ask for it the first time one of them is drawn, and the six share one picture per direction,
// kept with the style that drew it.
class StyleArrowEngine final : public QIconEngine {
public:
    // The style is held by a QPointer, so a deleted style falls back to the application's style
    // and is never a dangling pointer.
    StyleArrowEngine(QStyle *style, bool up) : m_style(style), m_up(up) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        styleIcon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    // The size comes in device pixels already: the style's icon is asked at that size as it is.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return styleIcon().pixmap(size, 1.0, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        // Renders the pixmap just to learn its size, which relies on the cached icon staying cheap
        // to ask.
        return pixmap(size, mode, state).size();
    }
    // Clones share the style pointer and direction, so they also share the cached picture.
    QIconEngine *clone() const override { return new StyleArrowEngine(*this); }

private:
    QIcon styleIcon() const
    {
        QStyle *style = m_style ? m_style.data() : QApplication::style();
        // One dynamic property per direction on the style serves as the cache, so every engine
        // with the same style and direction gets the same QIcon.
        const char *const key = m_up ? "suiteYearUpIcon" : "suiteYearDownIcon";
        QVariant icon = style->property(key);
        // The property is absent on the first request, and only then is the standard arrow fetched
        // and stored.
        if (!icon.canConvert<QIcon>()) {
            icon = QVariant::fromValue(style->standardIcon(m_up ? QStyle::SP_ArrowUp : QStyle::SP_ArrowDown));
            style->setProperty(key, icon);
        }
        return icon.value<QIcon>();
    }

    QPointer<QStyle> m_style;
    bool m_up;
};

AdvButton *yearButton(DesignPage *page, const char *name, bool up, double left, double top)
{
    // Each button is 375 by 255 twips.
    auto *button = page->place(new AdvButton, left, top, 375, 255);
    button->setObjectName(QString::fromLatin1(name));
    // The QIcon owns the engine, and the engine only reaches the style through its guarded
    // pointer.
    button->setIcon(QIcon(new StyleArrowEngine(page->style(), up)));
    return button;
}

// "Year", the year shown, and the step-up button above the step-down button.
QLabel *yearBlock(DesignPage *page, const char *labelName, const char *upName, const char *downName,
                  AdvButton **up, AdvButton **down, double left, double top)
{
    // The caption is centred between the two buttons. The buttons span top to top+555, whose
    // centre is top+277.5, and the caption's centre is 135 + 285 / 2 = 277.5.
    page->addCaption(QStringLiteral("Year"), left, top + 135, 495, BoxHeight, Right);
    QLabel *year =
        page->addLabel(labelName, QStringLiteral("1"), left + 600, top + 135, 495, BoxHeight, Left);
    QFont bold = year->font();
    bold.setBold(true);
    year->setFont(bold);
    *up = yearButton(page, upName, true, left + 1200, top);
    *down = yearButton(page, downName, false, left + 1200, top + 300);
    return year;
}

// Returns a bold copy of the widget's font without changing the widget itself.
QFont boldFont(const QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    return font;
}

} // namespace

// Lays out eight inputs in two columns of four, then the person options and the two buttons.
InputPanel::InputPanel(QWidget *parent) : DesignSurface(parent)
{
    struct Input {
        // A reference to the member pointer, so assigning to it in the loop fills the member
        // itself.
        TextBox *&box;
        const char *name;
        const char *caption;
        const char *text;
        Qt::Alignment alignment;
        const char *toolTip;
    };
    const Input inputs[] = {
        {txtPP, "txtPP", "Purchase price", "400000", Right,
         "Purchase price of property. Your loan will automatically be set to equal the purchase Price of "
         "Property "
         "+ Bond and Transfer costs - Cash Invested."},
        {txtAI, "txtAI", "Annual interest (e.g., 8.25)", "11", Right,
         "The Interest Rate of the loan taken out for your property."},
        {txtDoL, "txtDoL", "Duration of loan (in years)", "20", Right,
         "Number of years you wish to pay your loan back by."},
        {txtStartDate, "txtStartDate", "Start date of loan", "2004/01/01", Qt::AlignHCenter,
         "The date your loan becomes official."},
        {txtDP, "txtDP", "Cash Invested", "0", Right,
         "Additional cash that you would like to put into your property. (Brings your bond down)."},
        {txtRTL, "txtRTL", "Property Expenses", "600", Right, "Municipal and/or complex levies and taxes."},
        {txtManCol, "txtManCol", "Rental Expenses", "0", Right,
         "Fees payable to a rental agency or other management contract."},
        {txtIandS, "txtIandS", "Protection Expenses", "105", Right,
         "Fees for home owner insurance and security etc."},
    };
    const double tops[] = {360, 720, 1080, 1440};
    // Inputs 0 to 3 form the left column (boxes at 2280) and 4 to 7 the right (boxes at 5760),
    // with tops repeating every four. For example, input 5, txtRTL, lands at 5760 with top 720.
    for (int i = 0; i < 8; ++i) {
        const Input &input = inputs[i];
        const double boxLeft = i < 4 ? 2280 : 5760;
        const double top = tops[i % 4];
        // The caption sits 2160 left of the box and is 2055 wide, leaving the same 105-twip gap as
        // the result boxes.
        addLabel(nullptr, QString::fromUtf8(input.caption), boxLeft - 2160, top, 2055, BoxHeight, Right);
        input.box = addTextBox(input.name, boxLeft, top, 1215, BoxHeight, input.alignment,
                               QString::fromUtf8(input.text), QString::fromUtf8(input.toolTip));
    }

    // The options have no text of their own; separate clickable labels placed beside them carry
    // the captions.
    naturalPerson = place(new QRadioButton, 7680, 960, 255, 255);
    naturalPerson->setObjectName(QStringLiteral("Option1"));
    naturalPerson->setToolTip(QStringLiteral("Buying as a natural person: a private individual."));
    // Natural person is the default.
    naturalPerson->setChecked(true);
    legalPerson = place(new QRadioButton, 7680, 1200, 255, 255);
    legalPerson->setObjectName(QStringLiteral("Option2"));
    legalPerson->setToolTip(QStringLiteral(
        "Buying as a legal person: a close corporation, company or trust (transfer duty differs)."));
    naturalPersonCaption = place(new ClickLabel(QStringLiteral("Natural Person")), 8040, 960, 1695, 255);
    naturalPersonCaption->setObjectName(QStringLiteral("Label34"));
    legalPersonCaption = place(new ClickLabel(QStringLiteral("Legal Person (Eg CC)")), 8040, 1200, 1695, 255);
    legalPersonCaption->setObjectName(QStringLiteral("Label35"));

    // Below the banner picture at the top right, which reaches down to 705.
    cmdCalculate = place(new AdvButton(QStringLiteral("&Calculate")), 9960, 900, 1575, 375);
    cmdCalculate->setObjectName(QStringLiteral("cmdCalculate"));
    cmdReset = place(new AdvButton(QStringLiteral("&Reset values")), 9960, 1440, 1575, 375);
    cmdReset->setObjectName(QStringLiteral("cmdReset"));
    // A click leaves the focus where it is: Calculate checks every box itself, and Reset
    // rewrites them, so leaving a box for one of them must not show its message first (and
    // then a second time from Calculate).
    cmdCalculate->setFocusPolicy(Qt::TabFocus);
    cmdReset->setFocusPolicy(Qt::TabFocus);
}

BondPaybackPage::BondPaybackPage()
{
    // Two columns of four results: captions at 240 with boxes at 3000, then captions at 4920 with
    // boxes at 7800.
    txtPA = resultBox(
        this, "txtPA", QStringLiteral("Principal bond amount"), 240, 3000, row(0), 1575,
        QStringLiteral("The basic amount your bond, before deductions such as \"Cash Invested\", and "
                       "additions of \"Bond & Registration\" costs are made."));
    txtBandF =
        resultBox(this, "txtBandF", QStringLiteral("Bond and Transfer Costs"), 240, 3000, row(1), 1575,
                  QStringLiteral("Total of all the Bond and Transfer Costs you will pay on your property."));
    txtTotalPM =
        resultBox(this, "txtTotalPM", QStringLiteral("Total bond amount"), 240, 3000, row(2), 1575,
                  QStringLiteral("The amount of your Bond. Includes Bond & Registration costs less Cash "
                                 "Invested."));
    txtTP = resultBox(this, "txtTP", QStringLiteral("Total number of payments"), 240, 3000, row(3), 1575);
    // The initial count of 240 is the text the calculator's second init block uses to size the
    // chart arrays.
    txtTP->setText(QStringLiteral("240"));

    txtMP = resultBox(this, "txtMP", QStringLiteral("Monthly bond payments"), 4920, 7800, row(0), 1575,
                      QStringLiteral("How much you must pay back on your bond each month."));
    txtYPI =
        resultBox(this, "txtYPI", QStringLiteral("Yearly principal + interest"), 4920, 7800, row(1), 1575);
    txtFC = resultBox(
        this, "txtFC", QStringLiteral("Finance charges"), 4920, 7800, row(2), 1575,
        QStringLiteral("Total amount of financial fees you will pay back on your bond, excluding the "
                       "original purchase price but includes interest and registration fees."),
        "Label9");
    txtTC = resultBox(
        this, "txtTC", QStringLiteral("Total cost over years"), 4920, 7800, row(3), 1575,
        QStringLiteral("Total of all your bond costs over the duration of the loan. Includes Interest, "
                       "Purchase Price, Bond & Registration Costs."),
        "Label10");
}

PaymentSchedulePage::PaymentSchedulePage()
{
    // The grid spans most of the page width below the tab row.
    scheduleGrid = place(new LVG, 120, 840, 11535, 2655);
    scheduleGrid->setObjectName(QStringLiteral("ListView1"));
    // The columns are laid out from the inner list's width before the page is first shown,
    // when the control has not yet had its resize: give the list the control's size now.
    scheduleGrid->lv()->resize(scheduleGrid->size());
}

OptimizationPage::OptimizationPage()
{
    // Eight strategy boxes in two columns (left 240, right 5160) with rows 0 to 3, plus the amount
    // boxes of their rows.
    optionsFrame = frame(this, "Frame2", QStringLiteral("Optimize Options"), 240, 840, 7815, 2175);

    chkMS = strategyBox(optionsFrame, "chkMS", QStringLiteral("Immediate First Payment"),
                        QStringLiteral("Make your first payment as soon as your bond account is activated."),
                        240, 0, 2895);
    chkBomber = strategyBox(
        optionsFrame, "chkBomber", QStringLiteral("Single Payment"),
        QStringLiteral("Make an extra payment in a specific month for a specific amount."), 240, 1, 1440);
    ChkSA = strategyBox(
        optionsFrame, "ChkSA", QStringLiteral("Salary Accelerator"),
        QStringLiteral("The salary accelerator takes inflation increases into account, and includes a "
                       "percentage extra each year."),
        240, 2, 1755);
    ChkBiWeekly =
        strategyBox(optionsFrame, "ChkBiWeekly", QStringLiteral("Biweekly"),
                    QStringLiteral("Bi-weekly refers to a payment that is made every second week on the "
                                   "same day."),
                    240, 3, 2895);
    ChkSneaky13 =
        strategyBox(optionsFrame, "ChkSneaky13", QStringLiteral("Bonus divided by 12"),
                    QStringLiteral("Split your bonus into 12 payments and pay them into your bond at the "
                                   "beginning of each month"),
                    5160, 0, 2535);
    ChkPrioritizer =
        strategyBox(optionsFrame, "ChkPrioritizer", QStringLiteral("Aditional Payment"),
                    QStringLiteral("Include additional cash with your monthly payments."), 5160, 1, 1635);
    ChkBonus =
        strategyBox(optionsFrame, "ChkBonus", QStringLiteral("Bonus"),
                    QStringLiteral("If you receive 13th check or bonus at the end of the year, pay it into "
                                   "your bond."),
                    5160, 2, 1635);
    ChkDoubler = strategyBox(optionsFrame, "ChkDoubler", QStringLiteral("Double Monthly Payment"),
                             QStringLiteral("Doubles your payment made for each month."), 5160, 3, 2535);

    // The 15-twip raise centres the 285-high box on the 255-high check box of row 1. Both centres
    // fall at 967.5, since 825 + 142.5 = 840 + 127.5.
    txtBomberAmt = frameBox(optionsFrame, "txtBomberAmt", 1680, 840 - 15, 855, Left, QStringLiteral("2000"));
    frameLabel(optionsFrame, "Label65", QStringLiteral("In payment no."), 2595, 840 - 15, 1185, Right);
    txtBomberMonth =
        frameBox(optionsFrame, "txtBomberMonth", 3840, 840 - 15, 495, Left, QStringLiteral("25"));
    // Row 2, beside Salary Accelerator; its percent sign follows.
    txtSA = frameBox(optionsFrame, "txtSA", 2040, 1200 - 15, 495, Left, QStringLiteral("10"));
    frameLabel(optionsFrame, "Label66", QStringLiteral("%"), 2595, 1200 - 15, 255);
    // Additional Payment is in row 1 and Bonus in row 2 of the right column, so their amounts use
    // the same two tops.
    txtPrio = frameBox(optionsFrame, "txtPrio", 6840, 840 - 15, 855, Left, QStringLiteral("2000"));
    txtBonus = frameBox(optionsFrame, "txtBonus", 6840, 1200 - 15, 855, Left, QStringLiteral("2000"));

    // Totals column to the right of the frame, in rows 0 to 3.
    txtStandardTotal =
        resultBox(this, "txtStandardTotal", QStringLiteral("Total Cost"), 8160, 9840, row(0), 1695);
    txtOptTotal = resultBox(this, "txtOptTotal", QStringLiteral("Optimized Cost"), 8160, 9840, row(1), 1695);
    txtSaving = resultBox(this, "txtSaving", QStringLiteral("You Save"), 8160, 9840, row(2), 1695);
    txtSavingMonths = resultBox(this, "txtSavingMonths", QStringLiteral("Months"), 8160, 9840, row(3), 1695);

    // Sits below the frame, which ends at 840 + 2175 = 3015.
    tip = addLabel("lblTip1",
                   QStringLiteral("TIP: You need to click \"calculate\" to see your new optimized totals."),
                   480, 3240, 8655, 255);
    QFont tipFont(QStringLiteral("Arial"));
    tipFont.setPointSizeF(8.25);
    tipFont.setBold(true);
    tipFont.setItalic(true);
    tip->setFont(tipFont);
    QPalette green = tip->palette();
    green.setColor(QPalette::WindowText, QColor(0, 0xC0, 0)); // &H0000C000&
    tip->setPalette(green);
    tip->setAutoFillBackground(false); // transparent
    // Hidden until ApplyOptionRules shows it.
    tip->hide();
}

MonthlyReturnPage::MonthlyReturnPage()
{
    // Five result rows in the left half; the renting frame and the year block fill the right half.
    txtIDBP = resultBox(this, "txtIDBP", QStringLiteral("Monthly Bond Payment"), 240, 2760, row(0), 1575,
                        QStringLiteral("Reflects the amount to pay back on your bond each month."));
    txtIDrtl = resultBox(this, "txtIDrtl", QStringLiteral("All Property Expenses"), 240, 2760, row(1), 1575,
                         QStringLiteral("Sum of property, rental and protection expenses."));
    txtMPandRTL =
        resultBox(this, "txtMPandRTL", QStringLiteral("Total Monthly Expense"), 240, 2760, row(2), 1575,
                  QStringLiteral("Total monthly expense, including bond payment, levies, security, etc. "
                                 "Also takes into account inflation (set by Expense Increase p.a.)."));
    txtIDRI = resultBox(this, "txtIDRI", QStringLiteral("Rental Income"), 240, 2760, row(3), 1575,
                        QStringLiteral("Monthly income you can get by renting."));
    txtIDIR = resultBox(
        this, "txtIDIR", QStringLiteral("Monthly Return"), 240, 2760, row(4), 1575,
        QStringLiteral("Total of money you will either put into your property investment, or "
                       "receive from your property investment. Includes Rental Income less Bond and "
                       "other Expenses. See also 'Less Total Investment'."));

    // The frame is 1575 high and ends at 2415, above the year block at 2640.
    rentingFrame =
        frame(this, "Frame1", QStringLiteral("Renting and Expense Options"), 4680, 840, 6855, 1575);
    struct Rate {
        TextBox *&box;
        const char *name;
        const char *caption;
        const char *text;
        const char *toolTip;
    };
    const Rate rates[] = {
        {txtEI, "txtEI", "Expense Inflation", "10",
         "How much your expenses are estimated to increase annually. Roughly the same as the inflation "
         "rate."},
        {txtRI, "txtRI", "Rental Inflation", "10", "This is how much the rent will increase each year. "},
        {txtRF, "txtRF", "Rent is calculated according to a rental factor of :", "1.20",
         "Factor buy which rent is calculated. This is a % of the value of the property, (usually 1%)."},
    };
    for (int i = 0; i < 3; ++i) {
        // Rates stand at 360, 720 and 1080 inside the frame. Each caption ends at 5055, 105 before
        // its box at 5160, and the percent sign follows at 5835.
        const double top = 360 + i * 360;
        addCaption(rentingFrame, QString::fromUtf8(rates[i].caption), 120, top, 4935, BoxHeight, Right);
        rates[i].box = frameBox(rentingFrame, rates[i].name, 5160, top, 615, Right,
                                QString::fromUtf8(rates[i].text), QString::fromUtf8(rates[i].toolTip));
        addCaption(rentingFrame, QStringLiteral("%"), 5835, top, 255, BoxHeight);
    }

    year = yearBlock(this, "lblYear", "AdvButton5", "AdvButton6", &yearUp, &yearDown, 4680, 2640);
}

TargetYearPage::TargetYearPage()
{
    // Four results on the left, with the year block beside the first row.
    txtLoP = resultBox(
        this, "txtLoP", QStringLiteral("Rental Deficit / Surplus"), 240, 2760, row(0), 1575,
        QStringLiteral("The amount of rental income or loss up to the current year. Takes into account "
                       "annual rental and expense increases."));
    txtAB = resultBox(this, "txtAB", QStringLiteral("Cumulative Deficit / Surplus"), 240, 2760, row(1), 1575,
                      QStringLiteral("Sum of monthly surpluses less deficits to date."));
    txtOB = resultBox(this, "txtOB", QStringLiteral("Still Owing On Bond"), 240, 2760, row(2), 1575,
                      QStringLiteral("How much you still have to pay back on your bond."));
    txtNCI =
        resultBox(this, "txtNCI", QStringLiteral("Capital Growth Amount"), 240, 2760, row(3), 1575,
                  QStringLiteral("Growth in property value (as it has increased over the years) minus the "
                                 "origonal purchase price."));
    yearBlock(this, "lblYear3", "AdvButton10", "AdvButton9", &yearUp, &yearDown, 4680, row(0));
}

ReturnOnInvestmentPage::ReturnOnInvestmentPage()
{
    // Six result rows, then the growth rate and the year block to the right.
    txtPV = resultBox(this, "txtPV", QStringLiteral("Property Value at Year"), 120, 3120, row(0), 1575,
                      QStringLiteral("Property value for year specified."));
    txtLSC = resultBox(this, "txtLSC", QStringLiteral("Less Agents Commission (7%)"), 120, 3120, row(1), 1575,
                       QStringLiteral("Estate agents commission on sale. Usually 7% of purchase price."));
    txtTI = resultBox(
        this, "txtTI", QStringLiteral("Less Additional Funds Contributed"), 120, 3120, row(2), 1575,
        QStringLiteral("Additional amounts paid. Includes rent less the monthly expense and bond fee. "));
    txtLBB = resultBox(
        this, "txtLBB", QStringLiteral("Less Outstanding Bond"), 120, 3120, row(3), 1575,
        QStringLiteral("Bond cancellation figure. I.e. everything have to pay still remaining on your "
                       "bond."));
    txtProfit = resultBox(this, "txtProfit", QStringLiteral("Loss / Gain"), 120, 3120, row(4), 1575,
                          QStringLiteral("The amount of profit made (or loss) at the selected year."));
    txtROI =
        resultBox(this, "txtROI", QStringLiteral("Average Annual ROI"), 120, 3120, row(5), 1575,
                  QStringLiteral("This is your ((Profit / Number of Years) / Funds Contributed ). Not IRR."));

    // The caption ends at 7935, again 105 twips before the growth box at 8040.
    addCaption(QStringLiteral("The growth rate is calculated at : "), 5040, row(0), 2895, BoxHeight, Right);
    txtCG = addTextBox("txtCG", 8040, row(0), 615, BoxHeight, Left, QStringLiteral("12"),
                       QStringLiteral("Estimated annual growth in value of your property."));
    addCaption(QStringLiteral("%"), 8715, row(0), 255, BoxHeight);
    yearBlock(this, "lblYear2", "AdvButton8", "AdvButton7", &yearUp, &yearDown, 5040, row(2));
}

CostsPage::CostsPage()
{
    constexpr bool Bold = true;
    // Headings over the two cost columns and the whole page.
    addCaption(QStringLiteral("Bond and Transfer Costs"), 240, 600, 11295, 285, Qt::AlignHCenter, Bold);
    addCaption(QStringLiteral("Bond Costs"), 600, 960, 3615, 285, Qt::AlignHCenter, Bold);
    addCaption(QStringLiteral("Transfer Costs"), 4800, 960, 3615, 285, Qt::AlignHCenter, Bold);

    struct Cost {
        TextBox *&box;
        const char *name;
        const char *caption;
        const char *toolTip;
    };
    // Used as the tooltip where a cost row has nullptr. An empty string instead gives an empty
    // tooltip, not this text.
    const QString levyTip = QStringLiteral(
        "Fee for registering of Title Deeds paid to transferring attorneys and/or registering attorneys.");
    const Cost bond[] = {
        {txtBRC, "txtBRC", "Bond Reg Costs",
         "Registration fee payable to the registering attorney to register the home loan. "},
        {txtAssFee, "txtAssFee", "Assesment Fee ",
         "The lender granting the home loan may charge a fee for valuing the property."},
        {txtIniFee, "txtIniFee", "Initiation Fee ",
         "A once off admin fee charged by the bank. It is usually about R200.00 incl. VAT"},
        {txtRegFeeRA, "txtRegFeeRA", "Deeds Office Levy", nullptr},
        {txtPandPB, "txtPandPB", "Post and Petties", ""},
        {txtBtotal, "txtBtotal", "Total Bond Costs",
         "Total of all your bond costs payable to registering attorney."},
    };
    const Cost transfer[] = {
        {txtTCA, "txtTCA", "Transfer Costs",
         "Costs payable to the transferring attorney for transferring the property into your name."},
        {txtTransDuty, "txtTransDuty", "Transfer Duty ",
         "This is a government taxation which applies in every case except where the seller is a registered "
         "VAT "
         "vendor."},
        {txtMvC, "txtMvC", "M.V. Certificate", "Municipal valuation certificate."},
        {txtRegFeeTA, "txtRegFeeTA", "Deeds Office Levy", nullptr},
        {txtPandPT, "txtPandPT", "Post and Petties", ""},
        {txtTTotal, "txtTTotal", "Total Transfer Costs",
         "Total amount of transfer costs. Transfer costs are payable to a transfer attorney."},
    };
    // Cost rows step by 360 twips but are 330 high, taller than BoxHeight.
    const double tops[] = {1320, 1680, 2040, 2400, 2760, 3120};
    // Takes an array of exactly six rows. Captions start 2280 left of the box and are 2175 wide,
    // leaving the usual 105 gap.
    auto addColumn = [&](const Cost(&costs)[6], double boxLeft) {
        for (int i = 0; i < 6; ++i) {
            // The totals stand out in bold.
            const bool total = i == 5;
            addCaption(QString::fromUtf8(costs[i].caption), boxLeft - 2280, tops[i], 2175, 330, Right, total);
            TextBox *box = addTextBox(costs[i].name, boxLeft, tops[i], 1575, 330, Right, QString(),
                                      costs[i].toolTip ? QString::fromUtf8(costs[i].toolTip) : levyTip);
            Design::lock(box);
            costs[i].box = box;
            if (total)
                box->setFont(boldFont(box));
        }
    };
    // Bond costs on the left, transfer costs in the middle.
    addColumn(bond, 2640);
    addColumn(transfer, 6840);

    addCaption(QStringLiteral("Total Bond and Transfer costs"), 9120, 1320, 2535, 330, Qt::AlignHCenter,
               Bold);
    // The grand total is locked and bold like the column totals.
    TotalBTCosts = addTextBox("TotalBTCosts", 9840, 1680, 1575, 330, Right);
    Design::lock(TotalBTCosts);
    TotalBTCosts->setFont(boldFont(TotalBTCosts));
}

// Lists the input boxes in their column order, then the two options.
QList<QWidget *> InputPanel::keyboardOrder() const
{
    return {txtPP,  txtAI,     txtDoL,   txtStartDate,  txtDP,
            txtRTL, txtManCol, txtIandS, naturalPerson, legalPerson};
}

// The two buttons, kept apart from keyboardOrder.
QList<QWidget *> InputPanel::actions() const
{
    return {cmdCalculate, cmdReset};
}

QList<QWidget *> BondPaybackPage::keyboardOrder() const
{
    return {txtPA, txtBandF, txtTotalPM, txtTP, txtMP, txtYPI, txtFC, txtTC};
}

QList<QWidget *> PaymentSchedulePage::keyboardOrder() const
{
    // Lists the inner list view, not the LVG wrapper around it.
    return {scheduleGrid->lv()};
}

QList<QWidget *> OptimizationPage::keyboardOrder() const
{
    // Each strategy is followed by the boxes of its row.
    return {chkMS,       chkBomber,        txtBomberAmt,   txtBomberMonth, ChkSA,          txtSA,
            ChkBiWeekly, ChkSneaky13,      ChkPrioritizer, txtPrio,        ChkBonus,       txtBonus,
            ChkDoubler,  txtStandardTotal, txtOptTotal,    txtSaving,      txtSavingMonths};
}

QList<QWidget *> MonthlyReturnPage::keyboardOrder() const
{
    // Lists the results first, then the rates, then the year buttons.
    return {txtIDBP, txtIDrtl, txtMPandRTL, txtIDRI, txtIDIR, txtEI, txtRI, txtRF, yearUp, yearDown};
}

QList<QWidget *> TargetYearPage::keyboardOrder() const
{
    return {txtLoP, txtAB, txtOB, txtNCI, yearUp, yearDown};
}

QList<QWidget *> ReturnOnInvestmentPage::keyboardOrder() const
{
    return {txtPV, txtLSC, txtTI, txtLBB, txtProfit, txtROI, txtCG, yearUp, yearDown};
}

QList<QWidget *> CostsPage::keyboardOrder() const
{
    // Lists the bond column top to bottom, then the transfer column, then the grand total.
    return {txtBRC,       txtAssFee, txtIniFee,   txtRegFeeRA, txtPandPB, txtBtotal,   txtTCA,
            txtTransDuty, txtMvC,    txtRegFeeTA, txtPandPT,   txtTTotal, TotalBTCosts};
}
