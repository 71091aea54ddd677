#include "GridControl/LVG.h"
#include "Wendmoor/window/WindowAdapters.h"
#include "Wendmoor/window/frmMain.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <array>
#include <memory>

using namespace Wendmoor;

namespace {

// What a Calculate writes, with every figure fixed: three summary boxes and, per grid, the
// rows removed, ten headings, eleven rows of twelve texts, the row stripes and base marks.
void fillWithFixedTexts(frmMain &window, std::array<LvgPageGrid, PageCount> &grids)
{
    for (int page = 0; page < PageCount; ++page) {
        const PageBoxes own = pageBoxes(Page(page));
        window.box(own.payment)->setText(QStringLiteral("R1 032,19"));
        window.box(own.total)->setText(QStringLiteral("R247 725,21"));
        window.box(own.interest)->setText(QStringLiteral("R147 725,21"));
        LvgPageGrid &grid = grids[std::size_t(page)];
        grid.ClearRows();
        for (int column = 3; column <= GridColumns; ++column)
            grid.SetHeadingText(column, QStringLiteral("R100 000,00"));
        QStringList texts(GridColumns, QStringLiteral("R100 000,16"));
        for (int row = 1; row <= GridRows; ++row) {
            texts[0] = QString::number(row);
            texts[1] = QStringLiteral("11,00%");
            grid.AddRow(texts);
            if (row % 2 == 1)
                grid.SetBackRowColor(row, StripeColor);
            if (row == BaseRow)
                grid.SetBackRowColor(row, BaseLineColor);
        }
        grid.SetBackColumnColor(BaseColumn, BaseLineColor);
        grid.SetCellColor(BaseRow, BaseColumn, BaseCellColor);
        grid.SetBold(BaseRow, BaseColumn);
    }
}

std::array<LvgPageGrid, PageCount> adaptersOf(const frmMain &window)
{
    return {LvgPageGrid(window.grid(RatePage)), LvgPageGrid(window.grid(LoanPage)),
            LvgPageGrid(window.grid(PaymentPage)), LvgPageGrid(window.grid(TermPage))};
}

} // namespace

class BenchWendmoor : public QObject {
    Q_OBJECT

private slots:
    void calculateAll();
    void fixedTexts();
    void ratio();
};

// All four pages: 440 cells, 110 of them rate solves.
void BenchWendmoor::calculateAll()
{
    frmMain window;
    window.Form_Load();
    QBENCHMARK
    {
        window.CalculateAll();
    }
}

void BenchWendmoor::fixedTexts()
{
    frmMain window;
    window.Form_Load();
    auto grids = adaptersOf(window);
    QBENCHMARK
    {
        fillWithFixedTexts(window, grids);
    }
}

// Both in one run, interleaved, so that the machine's load falls on both alike.
void BenchWendmoor::ratio()
{
    frmMain window;
    window.Form_Load();
    auto grids = adaptersOf(window);
    constexpr int Rounds = 20, PerRound = 25;
    qint64 calculated = 0, fixed = 0;
    QElapsedTimer timer;
    for (int round = 0; round < Rounds; ++round) {
        timer.start();
        for (int i = 0; i < PerRound; ++i)
            window.CalculateAll();
        calculated += timer.nsecsElapsed();
        timer.start();
        for (int i = 0; i < PerRound; ++i)
            fillWithFixedTexts(window, grids);
        fixed += timer.nsecsElapsed();
    }
    const double perCalculate = double(calculated) / (Rounds * PerRound) / 1000.0;
    const double perFixed = double(fixed) / (Rounds * PerRound) / 1000.0;
    qInfo("CalculateAll %.1f us, fixed texts %.1f us, ratio %.2f", perCalculate, perFixed,
          perCalculate / perFixed);
}

QTEST_MAIN(BenchWendmoor)
#include "bench_wendmoor.moc"
