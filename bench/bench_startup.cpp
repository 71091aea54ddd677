#include "Varnholt/shell/frmMain.h"

#include <QChartView>
#include <QLineSeries>
#include <QMainWindow>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

// Varnholt's main window from construction to its first exposure on screen, against a bare
// QMainWindow holding the same kinds of widgets, in the same run.
class BenchStartup : public QObject {
    Q_OBJECT

private slots:
    void bareMainWindow();
    void varnholtMainWindow();
};

namespace {
void showBareWindow()
{
    {
        QMainWindow window;
        auto *client = new QWidget(&window);
        window.setCentralWidget(client);
        auto *tabs = new QTabWidget(client);
        for (const char *caption : {"Bond Payback Breakdown", "Bond Monthly Payback Breakdown",
                                    "Bond Optimization", "Monthly Return", "Target Year Analysis",
                                    "Return on Investment", "Bond and Transfer Costs", "Welcome"})
            tabs->addTab(new QWidget, QString::fromLatin1(caption));
        tabs->setGeometry(8, 144, 785, 241);
        auto *chart = new QChart;
        chart->addSeries(new QLineSeries);
        auto *view = new QChartView(chart, client);
        view->setGeometry(8, 432, 785, 161);
        auto *tree = new QTreeWidget(client);
        tree->setGeometry(16, 433, 769, 153);
        tree->hide();
        for (const char *menu : {"&File", "&Help"}) {
            QMenu *m = window.menuBar()->addMenu(QString::fromLatin1(menu));
            m->addAction(QStringLiteral("Item"));
        }
        window.setFixedSize(800, 620);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
}

void showVarnholtWindow()
{
    frmMain window;
    window.showTipsWindow = [] { return QString(); };
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
}
} // namespace

// Each shown once first, so that fonts and styles are loaded before the measured runs.
void BenchStartup::bareMainWindow()
{
    showBareWindow();
    QBENCHMARK
    {
        showBareWindow();
    }
}

void BenchStartup::varnholtMainWindow()
{
    showVarnholtWindow();
    QBENCHMARK
    {
        showVarnholtWindow();
    }
}

QTEST_MAIN(BenchStartup)
#include "bench_startup.moc"
