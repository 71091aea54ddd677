// A bare QMainWindow showing in its first frame what Varnholt's first frame shows: the same
// visible widgets by kind and number (our own controls as the Qt widgets they are made of),
// at the same places, with the same texts, pictures and faces (Arial 8.25 plain, bold and
// underlined, the pictures' 19 and 23 pixel bold, the chart's 7.5 and 8), under the same menu
// bar, on the Welcome tab. The calculator tabs' pages stay empty: nothing on them shows.
// Ended at the first exposed frame.

#include "FirstFrame.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QLinearGradient>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QValueAxis>

#include <functional>

namespace {

// Shared by the welcome band, the heading picture, every entry of the calculator list and the
// banner's gradient and darkened lettering.
const QColor Heading(109, 107, 168);
const QColor PanelLink(128, 128, 255);

// The system's highlight colour, as Varnholt's links take it.
QColor linkColour()
{
    // Read at each call, so the links and the drawn picture follow whatever palette the
    // application has when they are built.
    return QApplication::palette().color(QPalette::Highlight);
}

// Point sizes may be fractional, as the 8.25 and 7.5 used below are.
QFont arial(double points, bool bold = false, bool underline = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setUnderline(underline);
    return font;
}

// Pictures set a pixel size rather than points, so their lettering does not scale with the
// screen's resolution.
QFont pictureFont(int pixels)
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

QLabel *label(QWidget *parent, const QString &text, const QRect &geometry)
{
    auto *label = new QLabel(text, parent);
    // Plain text only, so no caption here is ever taken for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}

void colour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    // Copies the current palette and changes one role, so every other role keeps what the widget
    // had or inherited.
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// A bold underlined link in `colour`, sized to its text.
QLabel *link(QWidget *parent, const QString &text, QPoint at, const QColor &textColour)
{
    // The empty size is temporary: the font has to be set first so that adjustSize fits the bold,
    // underlined text.
    QLabel *link = label(parent, text, QRect(at, QSize()));
    link->setFont(arial(8.25, true, true));
    link->setCursor(Qt::PointingHandCursor);
    colour(link, QPalette::WindowText, textColour);
    link->adjustSize();
    return link;
}

QLabel *divider(QWidget *parent, QPoint at)
{
    // Sized the same way as a link, after its bold font is set.
    QLabel *divider = label(parent, QStringLiteral("|"), QRect(at, QSize()));
    divider->setFont(arial(8.25, true));
    divider->adjustSize();
    return divider;
}

QLabel *picture(QWidget *parent, const QRect &geometry, const std::function<void(QPainter &, QRect)> &draw)
{
    QLabel *picture = label(parent, QString(), geometry);
    // The pixmap is exactly the label's size and starts transparent, so whatever the drawing
    // leaves untouched shows what lies behind it.
    QPixmap pixmap(geometry.size());
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The drawing runs once, here, before the pixmap is handed over. The painter is ended first so
    // the pixmap is complete when the label takes it.
    draw(painter, pixmap.rect());
    painter.end();
    picture->setPixmap(pixmap);
    return picture;
}

void buildInputs(QWidget *client)
{
    auto *inputs = new QWidget(client);
    inputs->setGeometry(0, 0, 800, 144);
    const char *const captions[] = {"Purchase price",
                                    "Annual interest (e.g., 8.25)",
                                    "Duration of loan (in years)",
                                    "Start date of loan",
                                    "Cash Invested",
                                    "Property Expenses",
                                    "Rental Expenses",
                                    "Protection Expenses"};
    const char *const values[] = {"400,000.00", "11",     "20",   "15 Dec 2026",
                                  "0.00",       "600.00", "0.00", "105.00"};
    // Two columns of four. For example i = 5 gives left 240 and top 24 + 1 * 24 = 48, and its box
    // starts 144 to the right, at 384.
    for (int i = 0; i < 8; ++i) {
        const int left = i < 4 ? 8 : 240, top = 24 + (i % 4) * 24;
        QLabel *caption = label(inputs, QString::fromLatin1(captions[i]), QRect(left, top, 137, 19));
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto *box = new QLineEdit(QString::fromLatin1(values[i]), inputs);
        box->setAlignment(Qt::AlignRight);
        box->setGeometry(left + 144, top, 81, 19);
    }
    const char *const persons[] = {"Natural Person", "Legal Person (Eg CC)"};
    // One background per option, applied to both the Window and Button roles. autoFillBackground
    // is set so the Window colour actually fills the button.
    const QColor backs[] = {QColor(192, 198, 234), QColor(185, 193, 230)};
    for (int i = 0; i < 2; ++i) {
        auto *option = new QRadioButton(inputs);
        option->setGeometry(512, 64 + i * 16, 17, 17);
        // Radio buttons that share a parent are exclusive by default, so only the first starts
        // checked.
        option->setChecked(i == 0);
        option->setAutoFillBackground(true);
        colour(option, QPalette::Window, backs[i]);
        colour(option, QPalette::Button, backs[i]);
        label(inputs, QString::fromLatin1(persons[i]), QRect(536, 64 + i * 16, 113, 17));
    }
    auto *calculate = new QPushButton(QStringLiteral("&Calculate"), inputs);
    calculate->setGeometry(664, 60, 105, 25);
    auto *reset = new QPushButton(QStringLiteral("&Reset values"), inputs);
    reset->setGeometry(664, 96, 105, 25);
}

// Tabs as wide as Varnholt's and high enough for captions in two lines.
class TwoLineTabBar final : public QTabBar {
public:
    using QTabBar::QTabBar;

protected:
    // Every tab is 34 high. The index must stay below 8: buildWelcome adds exactly eight tabs, the
    // seven captions plus Welcome.
    QSize tabSizeHint(int index) const override
    {
        static constexpr int Widths[] = {90, 121, 112, 96, 120, 72, 91, 62};
        return QSize(Widths[index], 34);
    }
};

class Tabs final : public QTabWidget {
public:
    // The custom bar is installed in the constructor, before any tab is added.
    explicit Tabs(QWidget *parent) : QTabWidget(parent) { setTabBar(new TwoLineTabBar(this)); }
};

// The tab strip on the Welcome tab, its page holding the Welcome list and the text beside it.
void buildWelcome(QWidget *client)
{
    auto *tabs = new Tabs(client);
    tabs->setGeometry(8, 144, 785, 241);
    // The eight widths sum to 764, which fits the strip's 785, so scroll buttons are never needed.
    tabs->setUsesScrollButtons(false);
    const char *const captions[] = {"Bond Payback\nBreakdown", "Bond Monthly\nPayback Breakdown",
                                    "Bond Optimization",       "Monthly Return",
                                    "Target Year Analysis",    "Return on\nInvestment",
                                    "Bond and\nTransfer Costs"};
    for (const char *caption : captions)
        tabs->addTab(new QWidget, QString::fromLatin1(caption));
    auto *page = new QWidget;
    tabs->addTab(page, QStringLiteral("Welcome"));
    // Index 7 is the Welcome tab, the last one added.
    tabs->setCurrentIndex(7);
    tabs->tabBar()->setFocus(); // where Varnholt opens with the focus

    // The page's controls measure from the strip's corner, as Varnholt's do.
    auto *welcome = new QWidget(tabs);
    welcome->setGeometry(0, 0, 785, 241);
    // The band at 432,85 in picture coordinates lands at 433..784 by 107..134 in welcome
    // coordinates. The light grey links at y 112 therefore sit on it.
    picture(welcome, QRect(1, 22, 783, 218), [](QPainter &painter, QRect area) {
        QLinearGradient fill(0, 0, 0, area.height());
        fill.setColorAt(0, QColor(255, 255, 255));
        fill.setColorAt(1, QColor(232, 233, 240));
        painter.fillRect(area, fill);
        painter.fillRect(QRect(432, 85, 351, 27), Heading);
    });
    picture(welcome, QRect(24, 72, 322, 25), [](QPainter &painter, QRect area) {
        painter.setFont(pictureFont(19));
        painter.setPen(Heading);
        painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quillmark Software Suite"));
    });
    // Plain bold caption rather than a link.
    QLabel *name = label(welcome, QStringLiteral("Getting Started!"), QRect(24, 112, 305, 25));
    name->setFont(arial(8.25, true));
    name->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    link(welcome, QStringLiteral("[Help]"), QPoint(336, 112), linkColour());
    QLabel *description =
        label(welcome,
              QStringLiteral(
                  "The Quillmark Software Suite is a platform for a whole host of bond investment "
                  "calculators. We frequently add new calculators to this suite, in the form of Plug-ins, "
                  "quickly and easy downloadable from our website.\nUse the menu on the right to open a "
                  "calculator. Moving the mouse over the list, will give you more information about a "
                  "calculator."),
              QRect(24, 136, 329, 89));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    link(welcome, QStringLiteral("Whats New"), QPoint(464, 112), QColor(224, 224, 224));
    link(welcome, QStringLiteral("All"), QPoint(536, 112), QColor(224, 224, 224));
    // The divider is created after the "All" link, so it is stacked above it, and it is then given
    // a fixed 17 by 17 box instead of its fitted size.
    QLabel *filterDivider = divider(welcome, QPoint(529, 112));
    filterDivider->resize(17, 17);
    colour(filterDivider, QPalette::WindowText, QColor(128, 128, 128));

    // A filled panel stands in for the list, with one link per calculator.
    auto *list = new QWidget(welcome);
    list->setGeometry(440, 136, 305, 89);
    list->setAutoFillBackground(true);
    colour(list, QPalette::Window, QColor(239, 239, 236));
    const char *const calculators[] = {
        "Bond Monthly Payback Breakdown", "Bond Optimization",    "Bond Payback Breakdown", "Bond Solver",
        "Bond and Transfer Costs",        "Invest or Repay",      "Monthly Return",         "Property Tax",
        "Return on Investment",           "Sensitivity Analysis", "Target Year Analysis"};
    int row = 0;
    for (const char *calculator : calculators) {
        // Rows of 220 twips.
        QLabel *entry =
            link(list, QString::fromLatin1(calculator), QPoint(8, (row++ * 220 + 7) / 15), Heading);
        entry->resize(entry->width(), 14);
    }
    auto *scroll = new QScrollBar(Qt::Vertical, welcome);
    scroll->setGeometry(748, 137, 17, 91);
    // A range of 0 to 5 with a page step of 6 spans the eleven entries, six in view at a time.
    scroll->setRange(0, 5);
    scroll->setPageStep(6);
}

// The chart strip, the information panel over it, the links row and the banner.
void buildPanel(QWidget *client)
{
    auto *strip = new QWidget(client);
    strip->setGeometry(8, 432, 785, 161);
    // The view built below takes the chart. Two flat series of 240 points are plotted against a y
    // axis from 0 to 1.
    auto *chart = new QChart;
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(2, 4, 2, 2));
    chart->legend()->setFont(arial(8));
    chart->legend()->hide();
    auto *x = new QValueAxis, *y = new QValueAxis;
    x->setLabelsFont(arial(7.5));
    y->setLabelsFont(arial(7.5));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    y->setRange(0, 1);
    // Three ticks on 0 to 1 give labels at 0, 0.5 and 1.
    y->setTickCount(3);
    for (int s = 0; s < 2; ++s) {
        auto *series = new QLineSeries;
        QList<QPointF> points;
        for (int row = 1; row <= 240; ++row)
            points.append(QPointF(row, 0));
        series->replace(points);
        chart->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    auto *view = new QChartView(chart, strip);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setGeometry(0, 0, 785, 161);

    // Created after the strip, the panel is stacked over the chart. It is inset by 8 pixels on the
    // left and filled, so it hides most of the chart.
    auto *panel = new QGroupBox(client);
    panel->setGeometry(16, 433, 769, 153);
    panel->setAutoFillBackground(true);
    auto *text = new QPlainTextEdit(panel);
    text->setReadOnly(true);
    // The bar shows even when the text fits.
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setGeometry(8, 32, 753, 97);
    text->setPlainText(QStringLiteral(
        "Is it possible to invest less than R1000 and convert that in to R10 million in less than 5 "
        "years?\n\n"
        "Come and be part of a world first where you can learn in a real life situation how Orlevant started "
        "this challenge with only 79 cents and converted it to more than R503 582  in the first 23 weeks. "
        "\n\n"
        "In the mentoring program he teaches people how to turn an ordinary life into an extraordinary one "
        "by "
        "using his Pennacourt. "));
    link(panel, QStringLiteral("For more information visit www.orlevant.example"), QPoint(8, 131), PanelLink);
    // The centred title spans the panel's width, and the Close link created after it at the same
    // corner is stacked on top of it.
    QLabel *title = label(panel, QStringLiteral("Brackenlow"), QRect(8, 16, 753, 17));
    title->setFont(arial(8.25, true));
    title->setAlignment(Qt::AlignCenter);
    link(panel, QStringLiteral("Close"), QPoint(8, 16), PanelLink);

    // The row's children measure from 130,400. "Marrowby" therefore lands at 136,404 in the client
    // area.
    auto *row = new QWidget(client);
    row->setGeometry(130, 400, 670, 26);
    link(row, QStringLiteral("Marrowby"), QPoint(6, 4), linkColour());
    divider(row, QPoint(69, 4));
    // A rectangle inset from the label, with a V drawn from its top corners down to 60 percent of
    // its height, in the link colour.
    picture(row, QRect(542, 0, 27, 22), [](QPainter &painter, QRect area) {
        const QRectF body = QRectF(area).adjusted(2.5, 4.5, -2.5, -3.5);
        painter.setPen(QPen(linkColour(), 1.2));
        painter.setBrush(Qt::white);
        painter.drawRect(body);
        QPainterPath flap;
        flap.moveTo(body.topLeft());
        flap.lineTo(body.center().x(), body.top() + body.height() * 0.6);
        flap.lineTo(body.topRight());
        painter.drawPath(flap);
    });
    link(row, QStringLiteral("Send to a Friend"), QPoint(574, 4), linkColour());
    link(row, QStringLiteral("Brackenlow"), QPoint(79, 4), linkColour());
    divider(row, QPoint(151, 4));

    // A white-to-heading gradient from left to right across the top right of the client area, with
    // the word in a darker heading colour.
    picture(client, QRect(496, 0, 283, 47), [](QPainter &painter, QRect area) {
        QLinearGradient fill(0, 0, area.width(), 0);
        fill.setColorAt(0, QColor(255, 255, 255));
        fill.setColorAt(1, Heading);
        painter.fillRect(area, fill);
        painter.setFont(pictureFont(23));
        painter.setPen(Heading.darker(130));
        painter.drawText(area.adjusted(10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("Marrowby"));
    });
    link(client, QStringLiteral("Tips"), QPoint(88, 404), linkColour());
    divider(client, QPoint(120, 404));
    // Placed left of the links row, level with the "Tips" link and its divider.
    auto *zoom = new QPushButton(QStringLiteral("Zoom +"), client);
    zoom->setGeometry(8, 403, 57, 17);
}

void buildMenus(QMenuBar *bar)
{
    QMenu *file = bar->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("Show tips on startup"))->setCheckable(true);
    file->addAction(QStringLiteral("Show tip Now"));
    file->addSeparator();
    file->addAction(QStringLiteral("&Calculate"));
    file->addAction(QStringLiteral("&Reset"));
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"));
    QMenu *view = bar->addMenu(QStringLiteral("&View"));
    // Each empty entry becomes a separator between groups.
    for (const char *item :
         {"Bond Payback Breakdown", "Bond Monthly Payback Breakdown", "Bond and Transfer Costs", "",
          "Monthly Return", "Target Year Analysis", "Return on Investment", "", "Bond Optimization"}) {
        if (*item)
            view->addAction(QString::fromLatin1(item));
        else
            view->addSeparator();
    }
    // An action placed straight on the bar, with no menu under it.
    bar->addAction(QStringLiteral("&Send to a Friend"));
    QMenu *help = bar->addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("H&elp"));
    help->addAction(QStringLiteral("&About"));
    help->addSeparator();
    help->addAction(QStringLiteral("&Disclaimer"));
}

} // namespace

// Installs the frame watcher as soon as the QApplication exists. The process then exits at the
// first exposed frame, so exec below never returns normally.
BENCH_END_AT_FIRST_FRAME()

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Bare"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Varnholt"));
    // Children inherit Arial 8.25 unless they set a font of their own.
    window.setFont(arial(8.25));
    buildMenus(window.menuBar());
    auto *client = new QWidget(&window);
    window.setCentralWidget(client);
    buildInputs(client);
    buildWelcome(client);
    buildPanel(client);
    // An 800 by 600 client area sits under a menu bar of whatever height the style gives it.
    window.setFixedSize(800, 600 + window.menuBar()->sizeHint().height());
    // Showing the window brings its first expose, which ends the probe.
    window.show();
    return app.exec();
}
