/*
 * Builds Wendmoor's one window in code and links it to the page engine. A painted backdrop carries
 * the title, the input boxes and labels laid out from a table, three buttons, and a tab strip
 * whose four pages each get a canvas with summary boxes and an LVG grid. Every box goes into
 * m_boxes by its Box index, from both the input table and the pages. Each grid goes into m_grids,
 * and the engine reaches them through WindowBoxes and LvgPageGrid. The constructor only builds;
 * Form_Load must then set defaults, set up the grids and calculate all four pages.
 */
#include "Wendmoor/window/frmMain.h"

#include "Common/AdvButton.h"
#include "Common/DesignWidgets.h"
#include "Common/StripPage.h"
#include "Common/Tabrill.h"
#include "GridControl/LVG.h"
#include "GridControl/ReportGrid.h"
#include "Platform/Colours.h"
#include "Platform/Environment.h"
#include "Platform/FixedWindow.h"
#include "Platform/MessageBoxes.h"
#include "Platform/Shell.h"
#include "Platform/SuiteIcon.h"
#include "Platform/Twips.h"
#include "Wendmoor/window/WindowAdapters.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace Wendmoor {

// Fails the build if the two colour constants differ, so the grids' stripe can't drift from the
// suite's alternate-row colour.
static_assert(StripeColor == AltRowColor, "the grids stripe with the suite's alternate-row colour");

namespace {

using Platform::twipsRect;

// The designed client area, in twips.
constexpr double ClientWidth = 11430;
constexpr double ClientHeight = 7110;
// The tab strip and the pages' own layout, relative to the strip.
constexpr double StripLeft = 0, StripTop = 2040, StripWidth = 11415, StripHeight = 5055;

// Point size of the grid cells, applied to each list in SetUpGrid.
constexpr double GridPointSize = 7.5;

// Backdrop fills the whole client area, and PanelEdge and PanelFill frame and fill its two rounded
// panels.
const QColor Backdrop(226, 229, 240);
const QColor PanelEdge(145, 156, 175);
const QColor PanelFill(238, 240, 247);

QFont arial(double points, bool bold = false)
{
    return arialFont(points, bold);
}

// The small house of the input panel and of the window icon, drawn into `r`.
void paintHouse(QPainter &painter, const QRectF &r)
{
    // Saved and restored around the drawing, so the caller's painter gets its pen, brush and
    // render hints back afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Every shape is a fraction of r: in a 40-by-40 rectangle the roof's peak sits at (20, 3.2)
    // from the top left and its eaves 19.2 down.
    const double w = r.width(), h = r.height();
    QPainterPath roof;
    roof.moveTo(r.left() + w * 0.05, r.top() + h * 0.48);
    roof.lineTo(r.left() + w * 0.5, r.top() + h * 0.08);
    roof.lineTo(r.left() + w * 0.95, r.top() + h * 0.48);
    roof.closeSubpath();
    // The outline grows with the house, one twentieth of its width, but never drops below one
    // pixel: 40 pixels wide gives 2, and anything under 20 gives 1.
    painter.setPen(QPen(QColor(109, 107, 168), std::max(1.0, w / 20)));
    painter.setBrush(QColor(176, 64, 64));
    painter.drawPath(roof);
    // The walls start at 46% of the height, just above the eaves at 48%. Because they are drawn
    // after the roof, they cover its bottom edge.
    const QRectF walls(r.left() + w * 0.17, r.top() + h * 0.46, w * 0.66, h * 0.46);
    painter.setBrush(QColor(250, 246, 230));
    painter.drawRect(walls);
    painter.setBrush(QColor(109, 107, 168));
    // The door, reaching down to the walls' bottom at 92%.
    painter.drawRect(QRectF(r.left() + w * 0.43, r.top() + h * 0.62, w * 0.16, h * 0.30));
    painter.setBrush(QColor(160, 200, 230));
    // Two equal windows, one on each side of the door.
    painter.drawRect(QRectF(r.left() + w * 0.24, r.top() + h * 0.56, w * 0.13, h * 0.13));
    painter.drawRect(QRectF(r.left() + w * 0.64, r.top() + h * 0.56, w * 0.13, h * 0.13));
    painter.restore();
}

// The window's background picture: pale blue-grey, a framed input panel with the house at
// its top left, and a button panel at the top right.
class Backdrop_ : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // Repaints the whole background every time: backdrop colour first, then the two framed panels,
    // then the house on top of the input panel.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Backdrop);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(PanelEdge, 1));
        painter.setBrush(PanelFill);
        // The half-pixel inset puts the 1-pixel edge on pixel centres inside the rectangle, so it
        // draws sharp rather than smeared over two pixels.
        painter.drawRoundedRect(QRectF(twipsRect(90, 690, 8430, 1230)).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter.drawRoundedRect(QRectF(twipsRect(9150, 690, 2130, 1230)).adjusted(0.5, 0.5, -0.5, -0.5), 6,
                                6);
        paintHouse(painter, QRectF(twipsRect(180, 780, 600, 600)));
    }
};

// The page's picture: a blue-grey band across the top, a white strip below it and a
// blue-grey area that fades to white towards the right.
class Canvas : public QWidget {
public:
    // pictureLeft shifts the whole picture across the page in twips; the Pages table gives one
    // page 0 and the others 10.
    Canvas(QWidget *parent, double pictureLeft) : QWidget(parent), m_pictureLeft(pictureLeft) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // All three rectangles share the left edge and width. The band is 435 twips down from 330,
        // and the white strip is the 60 twips from 765 under it.
        const QRect picture = twipsRect(m_pictureLeft, 330, 11385, 4710);
        const QRect band = twipsRect(m_pictureLeft, 330, 11385, 435);
        const QRect strip = twipsRect(m_pictureLeft, 765, 11385, 60);
        painter.fillRect(picture, Qt::white);
        painter.fillRect(band, Platform::toQColor(PanelBackColor));
        QLinearGradient fade(picture.topLeft(), picture.topRight());
        fade.setColorAt(0, QColor(220, 224, 236));
        fade.setColorAt(1, Qt::white);
        // The fade starts on the first row below the strip and ends on the picture's last row. Its
        // height, picture.bottom() - strip.bottom(), makes it cover that row inclusively, and the
        // strip keeps the white painted first.
        painter.fillRect(
            QRect(picture.left(), strip.bottom() + 1, picture.width(), picture.bottom() - strip.bottom()),
            fade);
    }

private:
    double m_pictureLeft;
};

// Labels of this window keep their text at the top of their place.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &caption, QRect geometry,
                  Qt::Alignment alignment = Qt::AlignLeft)
{
    // AlignTop is always added to the caller's horizontal alignment.
    return designLabel(parent, name, caption, geometry, alignment | Qt::AlignTop);
}

// One input of the top panel: its label, its box and an optional unit label, with every position
// in twips.
struct InputDesign {
    Box box;
    const char *label;
    const char *caption;
    double labelLeft, labelTop, labelWidth, labelHeight;
    double boxLeft, boxTop, boxWidth, boxHeight;
    const char *unitLabel; // the " %" label after the box, or nullptr
    double unitLeft, unitTop, unitWidth;
};

// buildInputs reads this table in order; only the interest rate, the rate step and the kept rate
// get a " %" label after their box.
const InputDesign Inputs[] = {
    {Box::txtBond, "Label1", "Bond Amount", 840, 825, 1335, 255, 2280, 825, 1215, 240, nullptr, 0, 0, 0},
    {Box::txtIR, "Label2", "Interest Rate", 840, 1080, 1335, 255, 2280, 1080, 1215, 225, "Label11", 3480,
     1080, 495},
    {Box::txtYears, "Label3", "Years", 840, 1320, 1335, 255, 2280, 1320, 1215, 225, nullptr, 0, 0, 0},
    {Box::txtDate, "Label4", "Date of Purchase", 840, 1560, 1335, 255, 2280, 1560, 1215, 225, nullptr, 0, 0,
     0},
    {Box::txtILA, "Label9", "Increase Loan Amt By", 4080, 840, 2535, 255, 6720, 825, 1215, 240, nullptr, 0, 0,
     0},
    {Box::txtRB, "Label13", "Increase Rate By", 4080, 1080, 2535, 255, 6720, 1080, 1215, 255, "Label12", 7920,
     1080, 375},
    {Box::txtIPB, "Label10", "Increase Payment By", 4800, 1330, 1815, 255, 6720, 1330, 1215, 270, nullptr, 0,
     0, 0},
    {Box::txtKRA, "Label31", "Keep Rate At", 5280, 1560, 1335, 255, 6720, 1590, 1215, 255, "Label32", 7920,
     1590, 375},
};

// One page's captions, object names and picture offset, read by buildPage.
struct PageDesign {
    const char *tabCaption;
    const char *headingName;
    const char *heading;
    const char *gridName;
    double pictureLeft;
};

// Indexed by Page. The tab caption and the heading above the grid are separate strings.
const PageDesign Pages[PageCount] = {
    {"Sensitivity Calculations - Rate", "Label19", "Sensitivity Calculations - Rate", "ListView1", 10},
    {"Sensitivity Calculations - Loan", "Label18", "Sensitivity Calculations - Loan", "ListView2", 0},
    {"Sensitivity Calculationw - PMT", "Label25", "Sensitivity Calculations - PMT", "ListView3", 10},
    {"Sensitivity Calculations - Term", "Label30", "Sensitivity Calculations - Term", "ListView4", 10},
};

// The box's object name comes from boxName, and vertical centring is always added to the given
// alignment.
QLineEdit *makeBox(QWidget *parent, Box which, QRect geometry, Qt::Alignment alignment = Qt::AlignRight)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(boxName(which));
    edit->setGeometry(geometry);
    edit->setAlignment(alignment | Qt::AlignVCenter);
    return edit;
}

} // namespace

// The order of the steps matters. The strip must exist before buildPage adds tabs to it. The
// adapters copy the grid pointers, so they are made only after every page has filled m_grids. The
// leave checks are installed last, once every box exists.
frmMain::frmMain(QWidget *parent) : QWidget(parent, Platform::FixedWindowFlags)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Wendmoor"));
    setWindowIcon(Platform::suiteIcon());
    setFont(arial(8.25));
    // A fixed size in twips, set before the client takes rect(), so the client covers the final
    // size.
    setFixedSize(Platform::twipsSize(ClientWidth, ClientHeight));

    auto *client = new Backdrop_(this);
    client->setObjectName(QStringLiteral("client"));
    client->setGeometry(rect());

    Label20 = makeLabel(client, QStringLiteral("Label20"), QStringLiteral("Sensitivity Calculations"),
                        twipsRect(960, 30, 7815, 375), Qt::AlignHCenter);
    Label20->setFont(arial(9, true));

    Tabrill1 = new Tabrill(client);
    Tabrill1->setObjectName(QStringLiteral("Tabrill1"));
    Tabrill1->setGeometry(twipsRect(StripLeft, StripTop, StripWidth, StripHeight));
    buildInputs(client);
    for (int page = 0; page < PageCount; ++page)
        buildPage(Page(page));
    // Named after every page has been added, so that the rate page is the one showing.
    Tabrill1->setDesignActiveTab(RatePage);
    connect(Tabrill1, &Tabrill::TabChange, this, &frmMain::Tabrill1_TabChange);

    const auto makeButton = [client](const char *name, const char *caption, QRect geometry, bool bold) {
        auto *button = new AdvButton(QString::fromLatin1(caption), client);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(geometry);
        button->setFont(arial(8.25, bold));
        button->setBorderStyle(3);
        return button;
    };
    cmdCalculate = makeButton("cmdCalculate", "Calculate", twipsRect(9290, 840, 1815, 375), true);
    CmdReset = makeButton("CmdReset", "Reset", twipsRect(9280, 1320, 855, 375), false);
    cmdHelp = makeButton("cmdHelp", "Help", twipsRect(10240, 1320, 855, 375), false);
    connect(cmdCalculate, &AdvButton::Click, this, &frmMain::cmdCalculate_Click);
    connect(CmdReset, &AdvButton::Click, this, &frmMain::CmdReset_Click);
    connect(cmdHelp, &AdvButton::Click, this, &frmMain::cmdHelp_Click);

    // The store holds a reference to m_boxes, so it must not outlive this window.
    m_boxStore = std::make_unique<WindowBoxes>(m_boxes);
    for (int page = 0; page < PageCount; ++page)
        m_pageGrids[std::size_t(page)] = std::make_unique<LvgPageGrid>(m_grids[std::size_t(page)]);
    // Slots that stay null and boxes without a leave check get no check. i is captured by value,
    // so each check tests its own box.
    for (int i = 0; i < BoxCount; ++i) {
        if (m_boxes[std::size_t(i)] && hasLeaveCheck(Box(i)))
            LeaveCheck::install(m_boxes[std::size_t(i)], [this, i] { return LeaveBox(Box(i)); });
    }

    // Centred after the size is fixed, so the centring uses the final size.
    Platform::centreOnScreen(this);
}

frmMain::~frmMain()
{
    // The boxes go after this object: their last focus changes are no longer ours to check.
    LeaveCheck::uninstallAll(this);
}

void frmMain::buildInputs(QWidget *client)
{
    // Only the date box is centred; every other input is right-aligned.
    for (const InputDesign &input : Inputs) {
        makeLabel(client, QString::fromLatin1(input.label), QString::fromLatin1(input.caption),
                  twipsRect(input.labelLeft, input.labelTop, input.labelWidth, input.labelHeight),
                  Qt::AlignRight);
        m_boxes[std::size_t(input.box)] = makeBox(
            client, input.box, twipsRect(input.boxLeft, input.boxTop, input.boxWidth, input.boxHeight),
            input.box == Box::txtDate ? Qt::AlignHCenter : Qt::AlignRight);
        if (input.unitLabel)
            makeLabel(client, QString::fromLatin1(input.unitLabel), QStringLiteral(" %"),
                      twipsRect(input.unitLeft, input.unitTop, input.unitWidth, 255));
    }
}

void frmMain::buildPage(Page page)
{
    // This page's row of the Pages table; page must be below PageCount.
    const PageDesign &design = Pages[page];
    auto *tab = new StripPage(Tabrill1);
    tab->setObjectName(QStringLiteral("Page%1").arg(int(page)));
    m_pages[std::size_t(page)] = tab;
    // The page's controls sit on a canvas laid out in the strip's own twips.
    QWidget *canvas = new Canvas(nullptr, design.pictureLeft);
    // The canvas is sized to the whole strip, because the page's controls are placed in the
    // strip's coordinates rather than the tab page's.
    canvas->resize(Platform::twipsSize(StripWidth, StripHeight));
    tab->setSurface(canvas);
    Tabrill1->addTab(tab, QString::fromLatin1(design.tabCaption));

    QLabel *heading =
        makeLabel(canvas, QString::fromLatin1(design.headingName), QString::fromLatin1(design.heading),
                  twipsRect(0, 435, 11415, 255), Qt::AlignHCenter);
    heading->setFont(arial(8.25, true));

    // The four engine boxes that belong to this page: payment, years, total and interest.
    const PageBoxes own = pageBoxes(page);
    // The rate page's labels keep the plain design names. Any other page appends its index plus
    // one, so index 3 would give lblMP4.
    const QString suffix = page == RatePage ? QString() : QString::number(int(page) + 1);
    // Each label is 1335 twips wide, and its box starts 1440 twips to the right of the label's
    // left edge. The box goes into m_boxes at its own index, which is how the engine reaches it.
    const auto summary = [&](const char *label, const char *caption, Box which, double left, double top,
                             bool locked) {
        makeLabel(canvas, QString::fromLatin1(label) + suffix, QString::fromLatin1(caption),
                  twipsRect(left, top, 1335, 255), Qt::AlignRight);
        QLineEdit *edit = makeBox(canvas, which, twipsRect(left + 1440, top, 1215, 315));
        edit->setReadOnly(locked);
        m_boxes[std::size_t(which)] = edit;
    };
    // Payment, total and interest are read-only results; only the years box on the page can be
    // typed in.
    summary("lblMP", "Monthly Payment", own.payment, 720, 1080, true);
    summary("lblNOY", "Number of Years", own.years, 720, 1440, false);
    summary("lblTR", "Total Repayment", own.total, 3840, 1080, true);
    summary("lblInterest", "Interest", own.interest, 3840, 1440, true);

    auto *grid = new LVG(canvas);
    grid->setObjectName(QString::fromLatin1(design.gridName));
    grid->move(Platform::twipsPoint(120, 2160));
    grid->setWidth(11175);
    grid->setHeight(2775);
    m_grids[std::size_t(page)] = grid;
    // Maps page index to the named member pointer, so the grid of page 0 is also ListView1.
    LVG **named[PageCount] = {&ListView1, &ListView2, &ListView3, &ListView4};
    *named[page] = grid;
}

// Surfaces are placed only after the base show, once the strip has its real geometry. The cast
// holds because buildPage stores only StripPage objects in m_pages.
void frmMain::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    for (QWidget *page : m_pages)
        static_cast<StripPage *>(page)->placeSurface();
}

void frmMain::Form_Load()
{
    // Set before the defaults and the first calculation, so both already run with errors ignored.
    ErrVal = true;
    InitCalculator();
    CalculateAll();
}

void frmMain::InitCalculator()
{
    SetDefaults(*m_boxStore, Platform::today());
    Tabrill1->setStripBackColor(PanelBackColor);
    QPalette palette = Label20->palette();
    palette.setColor(QPalette::WindowText, Platform::toQColor(HeadingForeColor));
    Label20->setPalette(palette);
    // Every grid gets its columns here, before PrepaintGrids, which works on those columns.
    for (int page = 0; page < PageCount; ++page)
        SetUpGrid(Page(page));
    PrepaintGrids();
    // The step boxes are enabled to match whichever tab is active at load.
    EnableStepInputs();
}

void frmMain::SetUpGrid(Page page)
{
    // The column headers are added between startReportGrid and finishReportGrid.
    LvgListView *list = grid(page)->lv();
    startReportGrid(list);
    // A shade smaller than the window's text, so that amounts of six figures and cents fit
    // the narrowest columns without being cut short.
    QFont cells = list->font();
    cells.setPointSizeF(GridPointSize);
    list->setFont(cells);
    // Columns run from 1 to GridColumns, and each width is worked out from the list's current
    // width.
    for (int column = 1; column <= GridColumns; ++column) {
        const float width = columnWidth(page, column, float(list->Width()));
        list->ColumnHeaders().Add(columnHeaderText(page, column), width, columnAlignment(column));
    }
    finishReportGrid(list);
}

void frmMain::PrepaintGrids()
{
    Wendmoor::PrepaintGrids(
        {m_pageGrids[0].get(), m_pageGrids[1].get(), m_pageGrids[2].get(), m_pageGrids[3].get()});
}

void frmMain::CalculateAll()
{
    // The four adapters are passed in page order, the same order PrepaintGrids uses.
    Wendmoor::CalculateAll(*m_boxStore, {m_pageGrids[0].get(), m_pageGrids[1].get(), m_pageGrids[2].get(),
                                         m_pageGrids[3].get()});
    // Lays out the grids right after the engine has filled their rows.
    LayOutGrids();
}

void frmMain::LayOutGrids()
{
    // Left to the event loop, the lists' new rows are laid out a pass after their first paint
    // and painted again. A grid on a page not shown is laid out by its first paint when the
    // page shows: its header was fitted at the show, so nothing moves and it is painted once.
    for (LVG *each : m_grids) {
        if (each->lv()->isVisible())
            each->lv()->doItemsLayout();
    }
}

void frmMain::EnableStepInputs()
{
    // When the active tab has no step-input settings, every step box keeps its current enabled
    // state.
    const auto state = stepInputsFor(Tabrill1->ActiveTab());
    if (!state)
        return;
    box(Box::txtILA)->setEnabled(state->ila);
    box(Box::txtRB)->setEnabled(state->rb);
    box(Box::txtIPB)->setEnabled(state->ipb);
    box(Box::txtKRA)->setEnabled(state->kra);
}

void frmMain::cmdCalculate_Click()
{
    CalculateAll();
}

void frmMain::CmdReset_Click()
{
    // The boxes go back to their defaults as of today, then every grid's rows are cleared straight
    // through its list; the column headers stay.
    ResetBoxes(*m_boxStore, Platform::today());
    for (LVG *each : m_grids)
        each->lv()->ListItems().Clear();
}

void frmMain::cmdHelp_Click()
{
    // The shell's answer is not looked at: a missing page shows nothing of ours.
    Platform::shell().openDocument(this, Platform::programFile(QStringLiteral("help/WendmoorHelp.htm")));
}

// A tab change only re-applies which step boxes are enabled; nothing is recalculated.
void frmMain::Tabrill1_TabChange()
{
    EnableStepInputs();
}

// Any message returns a rejection before anything is written, so a rejected box keeps what was
// typed. Otherwise the box gets its rewritten text, and the kept-rate box may be changed too, even
// when a different box was left.
std::optional<LeaveCheck::Rejection> frmMain::LeaveBox(Box which)
{
    QLineEdit *edit = box(which);
    const LeaveResult result = leaveCheck(which, edit->text());
    if (result.message != LeaveMessage::None) {
        const MessageText message = messageText(result.message);
        return LeaveCheck::Rejection{message.text, message.title}; // the text not selected
    }
    if (result.newText) {
        edit->setText(*result.newText);
        // A rewritten text longer than the box shows from its start.
        edit->setCursorPosition(0);
    }
    // Another box's check can also set the kept-rate box.
    if (result.kraText)
        box(Box::txtKRA)->setText(*result.kraText);
    return std::nullopt;
}

} // namespace Wendmoor
