#include "Pollardine/window/frmPollardine.h"

#include "Common/AdvButton.h"
#include "GridControl/LVG.h"

#include <QLineEdit>
#include <QTest>

// Pollardine's Calculate: the year table rebuilt from the boxes, even rows coloured, then the
// repaint that the grid's next poll tick makes. 32767 years is the most the years box allows.
class BenchPollardine : public QObject {
    Q_OBJECT

private slots:
    void calculate_data()
    {
        QTest::addColumn<QString>("years");
        QTest::newRow("20 years") << "20";
        QTest::newRow("200 years") << "200";
        QTest::newRow("7000 years") << "7000";
        QTest::newRow("32767 years") << "32767";
    }

    void calculate()
    {
        QFETCH(QString, years);
        frmPollardine window;
        window.Form_Load();
        window.txtYears->setText(years);
        QBENCHMARK
        {
            window.cmdCalculate_Click();
            window.ListView1->pollOnce();
        }
        QCOMPARE(window.ListView1->lv()->ListItems().Count(), years.toInt());
    }
};

QTEST_MAIN(BenchPollardine)
#include "bench_pollardine.moc"
