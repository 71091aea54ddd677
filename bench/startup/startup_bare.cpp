// A bare QMainWindow with the widgets Varnholt's shown window holds, by kind and number
// (57 line edits, 103 labels, 12 buttons, 8 check boxes, 3 frames, 2 option buttons, eight
// tabs, a text pane, a chart and a hidden grid), ended at the first exposed frame. With
// "--design-lettering" the window also letters in the faces Varnholt's first frame draws in:
// Arial 8.25 as the window font, and one line in each other face, size and weight it shows.

#include "FirstFrame.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <array>
#include <type_traits>

namespace {

constexpr int CalculatorTabs = 7;
constexpr int LineEdits = 57, Labels = 103, Buttons = 12, CheckBoxes = 8, GroupBoxes = 3, RadioButtons = 2;

// Spreads `count` widgets of one kind over the calculator tabs, in rows of labelled boxes.
template <typename Widget>
void spread(const std::array<QWidget *, CalculatorTabs> &tabs, std::array<int, CalculatorTabs> &placed,
            int count, int width, const QString &text)
{
    for (int i = 0; i < count; ++i) {
        const int tab = i % CalculatorTabs;
        const int slot = placed[std::size_t(tab)]++;
        auto *widget = new Widget(tabs[std::size_t(tab)]);
        if constexpr (std::is_same_v<Widget, QLineEdit>)
            widget->setText(text);
        else if constexpr (std::is_same_v<Widget, QGroupBox>)
            widget->setTitle(text + QString::number(i));
        else
            widget->setText(text + QString::number(i));
        widget->setGeometry(8 + (slot % 6) * 128, 8 + (slot / 6) * 24, width, 21);
    }
}

} // namespace

BENCH_END_AT_FIRST_FRAME()

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bare"));
    QMainWindow window;
    for (const char *menu : {"&File", "&View", "&Links", "&Help"}) {
        QMenu *m = window.menuBar()->addMenu(QString::fromLatin1(menu));
        m->addAction(QStringLiteral("Item"));
    }
    auto *client = new QWidget(&window);
    window.setCentralWidget(client);
    auto *tabs = new QTabWidget(client);
    std::array<QWidget *, CalculatorTabs> pages{};
    for (int tab = 0; tab < CalculatorTabs; ++tab) {
        pages[std::size_t(tab)] = new QWidget;
        tabs->addTab(pages[std::size_t(tab)], QStringLiteral("Calculator %1").arg(tab + 1));
    }
    auto *welcome = new QPlainTextEdit(QStringLiteral("Welcome"));
    tabs->addTab(welcome, QStringLiteral("Welcome"));
    tabs->setGeometry(8, 144, 785, 241);
    std::array<int, CalculatorTabs> placed{};
    spread<QLineEdit>(pages, placed, LineEdits, 120, QStringLiteral("100000"));
    spread<QLabel>(pages, placed, Labels, 120, QStringLiteral("Label"));
    spread<QPushButton>(pages, placed, Buttons, 120, QStringLiteral("Button"));
    spread<QCheckBox>(pages, placed, CheckBoxes, 120, QStringLiteral("Check"));
    spread<QGroupBox>(pages, placed, GroupBoxes, 120, QStringLiteral("Group"));
    spread<QRadioButton>(pages, placed, RadioButtons, 120, QStringLiteral("Option"));
    auto *chart = new QChart;
    chart->addSeries(new QLineSeries);
    auto *view = new QChartView(chart, client);
    view->setGeometry(8, 432, 785, 161);
    auto *tree = new QTreeWidget(client);
    tree->setGeometry(16, 433, 769, 153);
    tree->hide();
    if (app.arguments().contains(QStringLiteral("--design-lettering"))) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(8.25);
        window.setFont(font);
        // Bold 8.25; the pictures' 14.25, 6.75 and 17.25 bold; the chart's 7.5 and 7.5 bold.
        const struct {
            double points;
            bool bold;
        } faces[] = {{8.25, true}, {14.25, true}, {6.75, true}, {17.25, true}, {7.5, false}, {7.5, true}};
        int top = 8;
        for (const auto &face : faces) {
            auto *line = new QLabel(QStringLiteral("Lettering 0123456789"), client);
            QFont lettering = font;
            lettering.setPointSizeF(face.points);
            lettering.setBold(face.bold);
            line->setFont(lettering);
            line->setGeometry(8, top, 300, 22);
            top += 22;
        }
    }
    window.setFixedSize(800, 620);
    window.show();
    return app.exec();
}
