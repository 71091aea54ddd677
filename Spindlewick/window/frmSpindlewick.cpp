/*
 * Builds the bond calculator window in code, with controls placed in twips, and runs it. Form_Load
 * seeds the kept figures in `vars` and the boxes, then chooses the fourth entry, which runs
 * Combo1_Click and then solves. Combo1_Click shows the kept figures again, empties and disables
 * the chosen figure's box, and bolds the other three labels. SolveSelected hands all four boxes'
 * text to BondSolver::solveSelected and writes the chosen figure back. A list index becomes a
 * Figure by a plain cast, so the entries must stay in Figure's order; once the user types into the
 * combo, Combo1ListIndex gives -1 and both steps stop early.
 */
#include "Spindlewick/window/frmSpindlewick.h"

#include "Common/AdvButton.h"
#include "Common/CalculatorForm.h"
#include "Core/NumberText.h"
#include "Platform/MessageBoxes.h"
#include "Platform/Twips.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

using BondSolver::Figure;
using Platform::twipsRect;

namespace {

constexpr double ClientWidth = 4680;
constexpr double ClientHeight = 4470;
// Design width of each figure label in twips, and the narrowest that setBold ever makes one.
constexpr double FigureLabelWidth = 1335;

QLineEdit *makeBox(QWidget *parent, const char *name, QRect geometry)
{
    QLineEdit *box = designBox(parent, name, geometry);
    // The solved figure shows in a disabled box: keep its text as dark as the others'.
    QPalette answer = box->palette();
    answer.setColor(QPalette::Disabled, QPalette::Text, answer.color(QPalette::Active, QPalette::Text));
    box->setPalette(answer);
    return box;
}

// The figure labels are right-aligned against their boxes. One that turns bold keeps its
// right edge and grows to the left as far as its text needs, so no letter is cut off.
void setBold(QLabel *label, bool bold)
{
    QFont font = label->font();
    font.setBold(bold);
    label->setFont(font);
    const int right = label->geometry().right();
    // Never narrower than the design width, so a label that loses its bold goes back to its design
    // size.
    const int width = std::max(Platform::twipsToPixels(FigureLabelWidth), label->sizeHint().width());
    // QRect::right() is left + width - 1, so right + 1 - width keeps the right pixel: left 56,
    // width 89 gives right 144; a hint of 100 moves x to 45, and 45 + 100 - 1 is again 144.
    label->setGeometry(right + 1 - width, label->y(), width, label->height());
}

} // namespace

// Only builds the controls; Form_Load must run afterwards to fill the list and seed the figures.
// Until then the combo is empty and Calculate does nothing.
frmSpindlewick::frmSpindlewick(QWidget *parent) : QWidget(parent, CalculatorWindowFlags)
{
    setUpCalculatorWindow(this, QStringLiteral("frmSpindlewick"), QStringLiteral("Spindlewick"), ClientWidth,
                          ClientHeight);

    Label6 = designLabel(this, "Label6", QStringLiteral("I would like to calculate:"),
                         twipsRect(240, 720, 2055, 255));
    Label6->setFont(designFont(QStringLiteral("Arial"), 8.25, true));

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    // Typed text never becomes a new entry, so the list keeps exactly the four entries whose
    // indexes are cast to Figure.
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setGeometry(twipsRect(240, 960, 1935, 330));

    cmdCalc = designButton(this, "cmdCalc", QStringLiteral("Calculate"), twipsRect(2280, 960, 855, 375));

    lblBA = designLabel(this, "lblBA", QStringLiteral("Bond Amount"),
                        twipsRect(840, 2280, FigureLabelWidth, 255), Qt::AlignRight | Qt::AlignVCenter);
    txtBA = makeBox(this, "txtBA", twipsRect(2280, 2280, 1335, 315));
    lblYears = designLabel(this, "lblYears", QStringLiteral("Term (years)"),
                           twipsRect(840, 2640, FigureLabelWidth, 255), Qt::AlignRight | Qt::AlignVCenter);
    txtYears = makeBox(this, "txtYears", twipsRect(2280, 2640, 735, 315));
    // Form_Load copies this text into vars.TermYears, so it is the starting term.
    txtYears->setText(QStringLiteral("20"));
    lblIR = designLabel(this, "lblIR", QStringLiteral("Interest Rate"),
                        twipsRect(840, 3000, FigureLabelWidth, 255), Qt::AlignRight | Qt::AlignVCenter);
    txtIR = makeBox(this, "txtIR", twipsRect(2280, 3000, 735, 315));
    txtIR->setText(QStringLiteral("11"));
    Label5 = designLabel(this, "Label5", QStringLiteral(" %"), twipsRect(3000, 3000, 495, 255));
    lblMP = designLabel(this, "lblMP", QStringLiteral("Monthly Payment"),
                        twipsRect(840, 3360, FigureLabelWidth, 255), Qt::AlignRight | Qt::AlignVCenter);
    txtMP = makeBox(this, "txtMP", twipsRect(2280, 3360, 1335, 315));

    setTabOrder(Combo1, cmdCalc);
    setTabOrder(cmdCalc, txtBA);
    setTabOrder(txtBA, txtYears);
    setTabOrder(txtYears, txtIR);
    setTabOrder(txtIR, txtMP);

    // A choice from the list, also of the entry already shown, is a click; typing into the
    // text field leaves no entry chosen.
    connect(Combo1, &QComboBox::activated, this, [this](int index) {
        // Cleared before the click so that Combo1ListIndex reports this entry and not -1.
        m_typed = false;
        Combo1->setCurrentIndex(index);
        Combo1_Click();
    });
    // textEdited fires only on user edits, not on setCurrentIndex, so choosing from code never
    // sets m_typed.
    connect(Combo1->lineEdit(), &QLineEdit::textEdited, this, [this] { m_typed = true; });
    connect(cmdCalc, &AdvButton::Click, this, &frmSpindlewick::cmdCalc_Click);
    for (QLineEdit *box : {txtBA, txtIR, txtMP})
        LeaveCheck::install(box, [box] { return checkValue(box, false); });
    LeaveCheck::install(txtYears, [this] { return checkValue(txtYears, true); });

    Platform::centreOnScreen(this);
}

void frmSpindlewick::Form_Load()
{
    ErrVal = true;
    vars.BondAmount = 500000.0;
    vars.InterestRate = 11.0;
    // TermYears is set to a QString here, which the std::get two lines below relies on; any other
    // alternative would make it throw.
    vars.TermYears = txtYears->text();
    // An empty box is shown if the formatting gives no text.
    txtBA->setText(NumberText::currency(500000.0, 3).value_or(QString()));
    txtYears->setText(std::get<QString>(vars.TermYears));
    // The regional default number of decimals, 2.
    txtIR->setText(NumberText::fixedGrouped(11.0, 2).value_or(QString()));
    Combo1->clear();
    Combo1->addItems({QStringLiteral("Bond Amount"), QStringLiteral("Term"), QStringLiteral("Interest Rate"),
                      QStringLiteral("Monthly Payment")});
    // Entry 3 is Monthly Payment. The click it runs empties and disables that box before
    // SolveSelected fills it from the other three.
    setCombo1ListIndex(3);
    SolveSelected();
}

int frmSpindlewick::Combo1ListIndex() const
{
    return m_typed ? -1 : Combo1->currentIndex();
}

void frmSpindlewick::setCombo1ListIndex(int index)
{
    m_typed = false;
    Combo1->setCurrentIndex(index);
    Combo1_Click();
}

QLineEdit *frmSpindlewick::boxOf(Figure figure) const
{
    switch (figure) {
    case Figure::BondAmount: return txtBA;
    case Figure::Term: return txtYears;
    case Figure::InterestRate: return txtIR;
    case Figure::MonthlyPayment: return txtMP;
    }
    // Reached only for a value outside the four enumerators; every caller passes one of them.
    return nullptr;
}

void frmSpindlewick::Combo1_Click()
{
    // The boxes show the kept figures again; a figure that does not convert leaves its box.
    for (Figure figure : {Figure::BondAmount, Figure::Term, Figure::InterestRate, Figure::MonthlyPayment}) {
        if (const auto text = BondSolver::shown(figure, vars))
            boxOf(figure)->setText(*text);
    }
    const int index = Combo1ListIndex();
    // A typed entry stops here: the boxes are refreshed, but enabling and bolding stay as they
    // were.
    if (index < 0 || index > 3)
        return;
    const Figure chosen = Figure(index);
    for (Figure figure : {Figure::BondAmount, Figure::Term, Figure::InterestRate, Figure::MonthlyPayment}) {
        QLineEdit *box = boxOf(figure);
        if (figure == chosen)
            box->clear();
        // Enabling each of the others makes a previously chosen box editable again.
        box->setEnabled(figure != chosen);
    }
    // The three given figures are bold and the unknown one is plain.
    setBold(lblMP, chosen != Figure::MonthlyPayment);
    setBold(lblYears, chosen != Figure::Term);
    setBold(lblIR, chosen != Figure::InterestRate);
    setBold(lblBA, chosen != Figure::BondAmount);
}

void frmSpindlewick::cmdCalc_Click()
{
    SolveSelected();
}

void frmSpindlewick::SolveSelected()
{
    const int index = Combo1ListIndex();
    if (index < 0 || index > 3)
        return;
    const Figure chosen = Figure(index);
    // The raw text goes in the order amount, years, rate, payment. The solver gets the boxes as
    // typed, not the kept figures.
    const BondSolver::Boxes boxes{txtBA->text(), txtYears->text(), txtIR->text(), txtMP->text()};
    // Without an answer the box stays empty rather than show a figure that is none.
    if (BondSolver::solveSelected(chosen, vars, boxes))
        boxOf(chosen)->setText(BondSolver::shown(chosen, vars).value_or(QString()));
    else
        boxOf(chosen)->clear();
}

std::optional<LeaveCheck::Rejection> frmSpindlewick::checkValue(const QLineEdit *box, bool whole)
{
    // No rejection accepts the text. A rejection carries the message and its title to LeaveCheck.
    if (whole ? NumberText::parseInt16(box->text()).has_value() : NumberText::parse(box->text()).has_value())
        return std::nullopt;
    return LeaveCheck::Rejection{
        QStringLiteral("The value you have entered is incorrect, please enter a new value."),
        QStringLiteral("Error")};
}

void frmSpindlewick::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The background picture: two pale blue framed panels, the upper one with three small
    // houses and a magnifying glass at its top right.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The base widget paints first; everything here is drawn over it. The two panels (y 360–1620
    // and 2040–3960 twips) lie behind the combo row and the four figure rows.
    painter.fillRect(rect(), QColor(238, 241, 250));
    painter.setPen(QPen(QColor(140, 156, 200), 1));
    painter.setBrush(QColor(214, 225, 245));
    painter.drawRoundedRect(QRectF(twipsRect(120, 360, 4440, 1260)), 4, 4);
    painter.drawRoundedRect(QRectF(twipsRect(120, 2040, 4440, 1920)), 4, 4);

    const QColor ink(96, 110, 170);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ink);
    // The width and height of one house: 240 twips in pixels.
    const double size = Platform::twipsToPixels(240);
    const QPointF origin(Platform::twipsPoint(3300, 560));
    for (int k = 0; k < 3; ++k) {
        // Houses are 1.1 sizes apart, so they do not touch. The middle one is raised by 0.3 size.
        const QPointF corner = origin + QPointF(k * size * 1.1, k == 1 ? -size * 0.3 : 0);
        QPainterPath house;
        // The outline starts at the left eave (0.45 size down), goes up to the peak, down to the
        // right eave, then traces walls inset to 0.15–0.85 of the width.
        house.moveTo(corner + QPointF(0, size * 0.45));
        house.lineTo(corner + QPointF(size / 2, 0));
        house.lineTo(corner + QPointF(size, size * 0.45));
        house.lineTo(corner + QPointF(size * 0.85, size * 0.45));
        house.lineTo(corner + QPointF(size * 0.85, size));
        house.lineTo(corner + QPointF(size * 0.15, size));
        house.lineTo(corner + QPointF(size * 0.15, size * 0.45));
        house.closeSubpath();
        painter.drawPath(house);
    }
    // The magnifying glass over the houses.
    const QPointF lens = origin + QPointF(size * 2.3, size * 1.0);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(60, 70, 120), 2));
    painter.drawEllipse(lens, size * 0.45, size * 0.45);
    painter.setPen(QPen(QColor(60, 70, 120), 3, Qt::SolidLine, Qt::RoundCap));
    // The handle starts 0.32 size out on each axis, about 0.45 in all, which is the lens's rim. It
    // ends 0.75 size out on each axis.
    painter.drawLine(lens + QPointF(size * 0.32, size * 0.32), lens + QPointF(size * 0.75, size * 0.75));
}
