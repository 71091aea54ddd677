/*
 * Builds the Pollardine window: four input boxes (debt rate, investment rate, cash and years),
 * three buttons and a report list, all placed in twips. Form_Load must run after construction: it
 * sets ErrChecking, and InitCalculator colours the window, writes the default texts and adds the
 * five list columns. Calculate reads the boxes through InvestDebt::readInputs, replaces every list
 * row with the yearly table and marks even years with AltRowColor. Reset empties the list and
 * restores the defaults. Leaving a box runs its LeaveCheck: each box must hold a number, and
 * txtYears must also lie between 1 and 200, though that range is only reported.
 */
#include "Pollardine/window/frmPollardine.h"

#include "Common/AdvButton.h"
#include "Common/CalculatorForm.h"
#include "Core/NumberText.h"
#include "GridControl/LVG.h"
#include "GridControl/ReportGrid.h"
#include "Platform/Colours.h"
#include "Platform/Environment.h"
#include "Platform/MessageBoxes.h"
#include "Platform/Shell.h"
#include "Platform/Twips.h"
#include "Pollardine/core/InvestDebt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

using Platform::twipsRect;

namespace {

// The client area in twips, passed to setUpCalculatorWindow and also used as the width of the
// painted band.
constexpr double ClientWidth = 8895;
constexpr double ClientHeight = 7710;
// The cash setDefaults shows as currency: $100,000.00 under US English.
constexpr double DefaultCash = 100000;

const QString WrongInputTitle = QStringLiteral("Wrong input");

// Every input box gets the same design font on top of what designBox sets up.
QLineEdit *makeBox(QWidget *parent, const char *name, const QString &toolTip, QRect geometry)
{
    QLineEdit *box = designBox(parent, name, geometry);
    box->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    box->setToolTip(toolTip);
    return box;
}

// Labels of this window keep their text at the top of their place.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &caption, QRect geometry,
                  Qt::Alignment alignment = Qt::AlignLeft)
{
    return designLabel(parent, name, caption, geometry, alignment | Qt::AlignTop);
}

} // namespace

frmPollardine::frmPollardine(QWidget *parent) : QWidget(parent, CalculatorWindowFlags)
{
    setUpCalculatorWindow(this, QStringLiteral("frmPollardine"), QStringLiteral("Pollardine"), ClientWidth,
                          ClientHeight);

    Label7 = makeLabel(this, "Label7", QStringLiteral("Pollardine"), twipsRect(960, 120, 5775, 255),
                       Qt::AlignHCenter);
    Label7->setFont(designFont(QStringLiteral("Arial"), 9.75, true));

    Label2 = makeLabel(this, "Label2", QStringLiteral("Annual  Debt Int."), twipsRect(600, 960, 1695, 255),
                       Qt::AlignRight);
    txtInterestD = makeBox(this, "txtInterestD", QStringLiteral("Annual interest on your dept."),
                           twipsRect(2400, 960, 1215, 285));
    Label4 = makeLabel(this, "Label4", QStringLiteral("%"), twipsRect(3720, 1080, 375, 255));
    Label3 = makeLabel(this, "Label3", QStringLiteral("Annual Investment Int."),
                       twipsRect(360, 1320, 1935, 255), Qt::AlignRight);
    txtInterestI =
        makeBox(this, "txtInterestI", QStringLiteral("Expected annual interest on your investment."),
                twipsRect(2400, 1320, 1215, 285));
    Label5 = makeLabel(this, "Label5", QStringLiteral("%"), twipsRect(3720, 1320, 375, 255));
    Label1 = makeLabel(this, "Label1", QStringLiteral("Available Cash"), twipsRect(4080, 960, 1215, 255),
                       Qt::AlignRight);
    txtAC = makeBox(this, "txtAC", QStringLiteral("Cash you have to invest or repay dept with."),
                    twipsRect(5400, 960, 1215, 285));
    Label6 =
        makeLabel(this, "Label6", QStringLiteral("Years"), twipsRect(4440, 1320, 855, 255), Qt::AlignRight);
    txtYears = makeBox(this, "txtYears",
                       QStringLiteral("Number of years you wish to use for the duration of the calcuation."),
                       twipsRect(5400, 1320, 1215, 285));
    // Only txtYears gets its text here; the other boxes stay empty until Form_Load writes the
    // defaults.
    txtYears->setText(QStringLiteral("20"));

    // The last argument is true only for Calculate, the button whose caption shows in bold.
    cmdCalculate = designButton(this, "cmdCalculate", QStringLiteral("Calculate"),
                                twipsRect(6940, 600, 1815, 375), true);
    CmdReset =
        designButton(this, "CmdReset", QStringLiteral("Reset"), twipsRect(6940, 1200, 855, 375), false);
    cmdHelp = designButton(this, "cmdHelp", QStringLiteral("Help"), twipsRect(7900, 1200, 855, 375), false);

    ListView1 = new LVG(this);
    ListView1->setObjectName(QStringLiteral("ListView1"));
    // Sized through the control, so the inner list has its width before the window shows.
    ListView1->move(Platform::twipsPoint(240, 2640));
    ListView1->setWidth(8415);
    ListView1->setHeight(4815);

    // Tab order as the boxes are laid out: across, then down.
    setTabOrder(txtInterestD, txtAC);
    setTabOrder(txtAC, txtInterestI);
    setTabOrder(txtInterestI, txtYears);
    setTabOrder(txtYears, cmdCalculate);

    connect(cmdCalculate, &AdvButton::Click, this, &frmPollardine::cmdCalculate_Click);
    connect(CmdReset, &AdvButton::Click, this, &frmPollardine::CmdReset_Click);
    connect(cmdHelp, &AdvButton::Click, this, &frmPollardine::cmdHelp_Click);
    // The three amount boxes share checkNumber, and each lambda captures its own box.
    for (QLineEdit *box : {txtAC, txtInterestD, txtInterestI})
        LeaveCheck::install(box, [box] { return checkNumber(box); });
    // txtYears has its own check, which adds the range test to the number test.
    LeaveCheck::install(txtYears, [this] { return txtYears_LostFocus(); });

    Platform::centreOnScreen(this);
}

void frmPollardine::Form_Load()
{
    ErrChecking = true;
    InitCalculator();
}

void frmPollardine::setDefaults()
{
    // When currency yields no text, the box is set empty.
    txtAC->setText(NumberText::currency(DefaultCash).value_or(QString()));
    txtInterestD->setText(QStringLiteral("12"));
    txtInterestI->setText(QStringLiteral("9"));
    txtYears->setText(QStringLiteral("20"));
}

void frmPollardine::InitCalculator()
{
    // Without auto fill, the Window colour set next would not paint the background.
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, Platform::toQColor(PanelBackColor));
    setPalette(back);

    setDefaults();

    QPalette heading = Label7->palette();
    heading.setColor(QPalette::WindowText, Platform::toQColor(HeadingForeColor));
    Label7->setPalette(heading);

    LvgListView *list = ListView1->lv();
    startReportGrid(list);

    // Widths in single precision from the list's width now, as the table was always laid out.
    const float quarter = float(list->Width()) / 4.0f;
    // A nameless first column of width 0 holds each item's own text, so the year is seen only
    // under END OF YEAR.
    list->ColumnHeaders().Add(QString(), 0.0, 0);
    // With the list 8415 twips wide, a quarter is 2103.75, so this column is 1803.75 and the four
    // shown columns total 8115, which is 300 short of the list.
    list->ColumnHeaders().Add(QStringLiteral("END OF YEAR"), double(quarter - 300.0f), 1);
    list->ColumnHeaders().Add(QStringLiteral("INVESTMENT GROWTH"), double(quarter), 1);
    list->ColumnHeaders().Add(QStringLiteral("POTENTIALLY PAYABLE DEBT"), double(quarter), 1);
    list->ColumnHeaders().Add(QStringLiteral("DIFFERENCE"), double(quarter), 1);
    // A heading the grid can show neither on one line nor on two shows all of itself when pointed at.
    for (int c = 0; c < list->columnCount(); ++c)
        list->headerItem()->setToolTip(c, list->headerItem()->text(c));

    finishReportGrid(list);
}

void frmPollardine::cmdCalculate_Click()
{
    CalculateTable();
}

void frmPollardine::CalculateTable()
{
    // The arguments go years, investment rate, debt rate, then cash. The one cash box gives both
    // starting amounts.
    const InvestDebt::Inputs inputs =
        InvestDebt::readInputs(txtYears->text(), txtInterestI->text(), txtInterestD->text(), txtAC->text());

    LvgListItems items = ListView1->lv()->ListItems();
    // Clearing first makes a second Calculate replace the rows rather than add to them.
    items.Clear();
    // Each row added with all its texts at once: the year twice, then the three amounts (all
    // finite, so each has its text).
    const std::vector<InvestDebt::YearRow> table = InvestDebt::table(inputs);
    QList<QStringList> rows;
    rows.reserve(qsizetype(table.size()));
    for (const InvestDebt::YearRow &row : table) {
        const QString year = QString::number(row.year);
        rows.append({year, year, NumberText::currency(row.investment).value_or(QString()),
                     NumberText::currency(row.debt).value_or(QString()),
                     NumberText::currency(row.difference).value_or(QString())});
    }
    items.AddRows(rows);
    for (const InvestDebt::YearRow &row : table) {
        // Rows are coloured after AddRows because they are addressed by year, and year n is row n:
        // years 2, 4, 6 get AltRowColor.
        if (row.year % 2 == 0)
            ListView1->SetBackRowColor(row.year, AltRowColor);
    }
}

void frmPollardine::CmdReset_Click()
{
    ListView1->lv()->ListItems().Clear();
    // Only the rows and box texts are reset; the headings stay.
    setDefaults();
}

void frmPollardine::cmdHelp_Click()
{
    // The path is taken from the program folder, not the current folder, so Help finds
    // help/Pollardine.htm wherever the program was started.
    Platform::shell().openDocument(this, Platform::programFile(QStringLiteral("help/Pollardine.htm")));
}

std::optional<LeaveCheck::Rejection> frmPollardine::checkNumber(const QLineEdit *box)
{
    // Any text NumberText::parse accepts passes, and the box text is never rewritten.
    if (NumberText::parse(box->text()))
        return std::nullopt;
    // Unlike the range report, both flags are true here. With this rejection the focus returns to
    // the box with its whole text selected.
    return LeaveCheck::Rejection{QStringLiteral("This be a numeric value. Please enter a new value."),
                                 WrongInputTitle, Platform::MsgIcon::Information, true, true};
}

std::optional<LeaveCheck::Rejection> frmPollardine::txtYears_LostFocus()
{
    const auto years = NumberText::parse(txtYears->text());
    // Text that is no number gets the same message as the amount boxes.
    if (!years)
        return checkNumber(txtYears);
    // For example, 0.5 and 250 both parse, but both are reported.
    if (*years > 200 || *years < 1) // reported only: the focus stays where the user put it
        return LeaveCheck::Rejection{
            QStringLiteral("The number of years must be between 1 and 200. Please enter a new value."),
            WrongInputTitle, Platform::MsgIcon::Information, false, false};
    return std::nullopt;
}

void frmPollardine::paintEvent(QPaintEvent *event)
{
    // The base class paints first, so the palette background lies under the picture, and the child
    // widgets paint over both.
    QWidget::paintEvent(event);
    // The background picture: a framed input panel with a small house emblem, a button panel
    // and a band across the window beneath them.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor frame(150, 154, 196);
    const QColor panel(232, 234, 244);
    painter.setPen(QPen(frame, 1));
    painter.setBrush(panel);
    // The left panel frames the input boxes; the right one frames the buttons.
    painter.drawRoundedRect(QRectF(twipsRect(120, 480, 6660, 1380)), 4, 4);
    painter.drawRoundedRect(QRectF(twipsRect(6840, 480, 1980, 1380)), 4, 4);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(188, 192, 222));
    // The band runs from 2040 to 2400 twips, ending 240 twips above the list at 2640.
    painter.drawRect(twipsRect(0, 2040, ClientWidth, 360));

    // The house: a roof over a square with a door.
    const QRectF house(twipsRect(240, 570, 300, 300));
    QPainterPath roof;
    // The roof's eaves sit 45 % down the house, where the walls begin.
    roof.moveTo(house.left(), house.top() + house.height() * 0.45);
    roof.lineTo(house.center().x(), house.top());
    roof.lineTo(house.right(), house.top() + house.height() * 0.45);
    roof.closeSubpath();
    painter.setBrush(Platform::toQColor(HeadingForeColor));
    painter.drawPath(roof);
    // The walls are 70 % of the house's width, with 15 % left on each side, and they fill the
    // lower 55 %.
    const QRectF walls(house.left() + house.width() * 0.15, house.top() + house.height() * 0.45,
                       house.width() * 0.7, house.height() * 0.55);
    painter.drawRect(walls);
    painter.setBrush(panel);
    // The door is 24 % of the wall width, centred, and runs from 40 % down to the wall's base. It
    // is filled with the panel colour so it reads as an opening.
    painter.drawRect(QRectF(walls.center().x() - walls.width() * 0.12, walls.top() + walls.height() * 0.4,
                            walls.width() * 0.24, walls.height() * 0.6));
}
