/*
 * Shows the schedule and comparison charts in a fixed-size window with a chart, a list of chart
 * types, a "3D Chart" box and four buttons. The constructor builds the controls and ends in
 * Form_Load, which picks the chart type and, going by the shared ChartKind, the first array to
 * show. Combo1_Click and Check1_Click turn the list position and the box into an MSChart type
 * through the ChartTypes table, and showKind swaps array and title while keeping that type. zoom
 * keeps a single window at a time through s_open and trims the schedule arrays before showing it.
 */
#include "Varnholt/chart/frmChart.h"

#include "Chart/MSChart.h"
#include "Common/AdvButton.h"
#include "Common/DesignWidgets.h"
#include "Platform/FixedWindow.h"
#include "Platform/SuiteIcon.h"
#include "Platform/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <algorithm>

using Calculator::ChartState;
using Platform::twipsRect;

namespace {

struct ListEntry {
    const char *caption;
    int type2d;
    int type3d; // -1: not in the 3-D list
};

// The table order is the order of the list, so a list position indexes it directly. Entries with
// no 3-D form must stay at the end: fillCombo stops at the first one, and LastWith3d is the
// position just before them.
constexpr ListEntry ChartTypes[] = {
    {"Bar", MSChart::Bar2d, MSChart::Bar3d},
    {"Line", MSChart::Line2d, MSChart::Line3d},
    {"Area", MSChart::Area2d, MSChart::Area3d},
    {"Step", MSChart::Step2d, MSChart::Step3d},
    {"Combination", MSChart::Combination2d, MSChart::Combination3d},
    {"Pie", MSChart::Pie2d, -1},
    {"X Y (scatter)", MSChart::XY2d, -1},
};
constexpr int ChartTypeCount = int(std::size(ChartTypes));
// Pie and X Y have no 3-D form: the 3-D box is off while one of them is chosen.
constexpr int LastWith3d = 4;

QFont arial(bool bold = false)
{
    return arialFont(8.25, bold);
}

AdvButton *button(const char *name, const char *caption, QWidget *parent, double left, double top,
                  double width, double height)
{
    auto *b = new AdvButton(QString::fromLatin1(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setFont(arial());
    b->setTwipsGeometry(left, top, width, height);
    return b;
}

} // namespace

// A QPointer, so it turns null once a closed window has been deleted; zoom then builds a new
// window instead of raising a dead one.
QPointer<frmChart> frmChart::s_open;

// Series are numbered from 1 on the chart, so label s goes to column s + 1. Setting the data first
// matters because the labels name columns of that array.
void putOnChart(MSChart &chart, const VariantTable &data, const QStringList &labels)
{
    chart.setChartData(data);
    for (int s = 0; s < labels.size(); ++s) {
        chart.setColumn(s + 1);
        chart.setColumnLabel(labels[s]);
    }
}

frmChart::frmChart(std::shared_ptr<const ChartState> state, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(std::move(state))
{
    setObjectName(QStringLiteral("frmChart"));
    setWindowIcon(Platform::suiteIcon());
    setWindowTitle(QString());
    setFont(arial());
    setFixedSize(Platform::twipsSize(10590, 8415));

    // Created back to front: the title under the list and the box, the chart under its buttons.
    Label1 = new QLabel(QStringLiteral("Balance VS Accumulative interest"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(arial(true));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label1->setGeometry(twipsRect(120, 220, 10335, 255));

    MSChart1 = new MSChart(this);
    MSChart1->setObjectName(QStringLiteral("MSChart1"));

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false);
    Combo1->move(Platform::twipsPoint(240, 360));
    Combo1->setFixedWidth(Platform::twipsToPixels(1935));
    // While fillCombo clears and refills the list, the index changes to -1 and then 0 without any
    // choice being made; m_filling keeps those changes from setting a chart type.
    connect(Combo1, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            Combo1_Click();
    });

    Check1 = new QCheckBox(QStringLiteral("3D Chart"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(twipsRect(2280, 360, 975, 255));
    // toggled also fires when the program calls setChecked, which Form_Load relies on to switch to
    // the 3-D list.
    connect(Check1, &QCheckBox::toggled, this, [this] { Check1_Click(); });

    // The design lets the list reach over the chart's top edge, where the value axis puts its
    // highest figure; the chart starts below the list instead, its bottom where the design has it.
    QRect chartArea = twipsRect(120, 480, 10335, 7815);
    Combo1->adjustSize();
    // The 4 px gap keeps the axis figure clear of the list; only the top moves, so the bottom
    // margin of the design stays as it is.
    chartArea.setTop(std::max(chartArea.top(), Combo1->geometry().bottom() + 4));
    MSChart1->setGeometry(chartArea);

    AdvButton1 = button("AdvButton1", "Close", this, 9480, 120, 975, 325);
    AdvButton4 = button("AdvButton4", "Prop vs Other", this, 9000, 7320, 1335, 255);
    AdvButton2 = button("AdvButton2", "Bal vs Acc Int", this, 9000, 7620, 1335, 255);
    AdvButton3 = button("AdvButton3", "Int vs Principal", this, 9000, 7920, 1335, 255);
    connect(AdvButton1, &AdvButton::Click, this, &QWidget::close);
    connect(AdvButton2, &AdvButton::Click, this, [this] { showKind(ChartState::Balance); });
    connect(AdvButton3, &AdvButton::Click, this, [this] { showKind(ChartState::Principal); });
    connect(AdvButton4, &AdvButton::Click, this, [this] { showKind(ChartState::Comparison); });

    // Form_Load runs last because Combo1_Click reads Check1 and MSChart1, and those must exist
    // before the first selection.
    Form_Load();
}

frmChart *frmChart::zoom(const std::shared_ptr<ChartState> &state)
{
    // The arrays are trimmed even when a window is already open. Cutting a 30-row array to 24
    // keeps rows 1 to 24 as they were.
    if (state->PaymentCount >= 1) {
        state->BalanceChartData.resize(state->PaymentCount, 3, true);
        state->PrincipalChartData.resize(state->PaymentCount, 3, true);
    }
    // An open window is only brought forward: it does not read ChartKind again and keeps the type
    // the user chose.
    if (s_open) {
        s_open->show();
        s_open->raise();
        s_open->activateWindow();
        return s_open;
    }
    auto *window = new frmChart(state);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // FitScreen runs before centring, so the window is centred at its final height.
    window->FitScreen();
    Platform::centreOnScreen(window);
    s_open = window;
    window->show();
    return window;
}

void frmChart::FitScreen()
{
    const QRect area = Platform::availableArea(this);
    const QMargins frame = Platform::frameMargins(this);
    // An invalid area, as when no screen is known, leaves the design size alone.
    if (!area.isValid())
        return;
    // The window plus its frame, less the area height, is what is missing. For example, a 561 px
    // window with 39 px of frame on a 570 px area gives 30; the chart never loses more than half
    // its height.
    const int shortfall =
        std::min(height() + frame.top() + frame.bottom() - area.height(), MSChart1->height() / 2);
    if (shortfall <= 0)
        return;
    setFixedHeight(height() - shortfall);
    MSChart1->resize(MSChart1->width(), MSChart1->height() - shortfall);
    // Only the three buttons over the chart's foot move up; Close sits at the top and keeps its
    // place.
    for (AdvButton *button : {AdvButton2, AdvButton3, AdvButton4})
        button->move(button->x(), button->y() - shortfall);
}

frmChart *frmChart::openWindow()
{
    return s_open;
}

int frmChart::chartTypeAt(int position, bool threeD)
{
    if (position < 0 || position >= ChartTypeCount)
        return -1;
    return threeD ? ChartTypes[position].type3d : ChartTypes[position].type2d;
}

void frmChart::fillCombo(bool threeD)
{
    m_filling = true;
    Combo1->clear();
    for (const ListEntry &entry : ChartTypes) {
        // The first entry without a 3-D form ends the 3-D list, which leaves it with five entries.
        if (threeD && entry.type3d < 0)
            break;
        Combo1->addItem(QString::fromLatin1(entry.caption));
    }
    // With no selection, a later selectPosition to any real position changes the index and so
    // emits the signal.
    Combo1->setCurrentIndex(-1);
    m_filling = false;
}

void frmChart::selectPosition(int position)
{
    // A selection set by the program runs the list's Click as the user's does, also when it
    // selects the entry already selected.
    if (Combo1->currentIndex() == position)
        Combo1_Click();
    else
        Combo1->setCurrentIndex(position);
}

void frmChart::Form_Load()
{
    fillCombo(false);
    // This sets a 2-D Area chart before the kind is known, so an unknown kind or a missing state
    // still opens on Area.
    selectPosition(2); // "Area": a 2-D area chart
    const int kind = m_state ? m_state->ChartKind : ChartState::None;
    switch (kind) {
    case ChartState::Balance:
    case ChartState::Principal: showKind(kind); break;
    case ChartState::Comparison:
        Label1->setText(Calculator::chartTitle(kind));
        selectPosition(0);
        // The toggle runs Check1_Click, which refills the list with the 3-D entries and reselects
        // Bar. setChartType below then sets Bar3d directly.
        Check1->setChecked(true); // the 3-D list, "Bar" selected
        MSChart1->setChartType(MSChart::Bar3d);
        putOnChart(*MSChart1, m_state->ComparisonChartData, Calculator::seriesLabels(kind));
        break;
    default: break; // no chart yet: the design title and no data
    }
}

void frmChart::Combo1_Click()
{
    const int position = Combo1->currentIndex();
    const int type = chartTypeAt(position, Check1->isChecked());
    // Both checks must pass. A position of -1 or an entry with no form in the current list leaves
    // the chart type as it was.
    if (type >= 0 && position < Combo1->count())
        MSChart1->setChartType(type);
    // A position of -1 also leaves the box enabled. Only Pie and X Y turn it off.
    Check1->setEnabled(position <= LastWith3d);
}

void frmChart::Check1_Click()
{
    const int position = Combo1->currentIndex();
    const bool threeD = Check1->isChecked();
    // The position is read before the refill clears it. Reselecting the same position keeps the
    // shape, for example Line stays Line as the list switches between 2-D and 3-D.
    fillCombo(threeD);
    selectPosition(position);
    // This repeats the type setting for the new list, because reselecting only runs Combo1_Click
    // by signal or directly, depending on the index.
    const int type = chartTypeAt(position, threeD);
    if (type >= 0 && position < Combo1->count())
        MSChart1->setChartType(type);
}

void frmChart::showKind(int kind)
{
    Label1->setText(Calculator::chartTitle(kind));
    // The chart type is left untouched, so Bar, Line or any other type chosen stays when another
    // array is shown.
    if (m_state)
        putOnChart(*MSChart1, Calculator::chartData(*m_state, kind), Calculator::seriesLabels(kind));
}
