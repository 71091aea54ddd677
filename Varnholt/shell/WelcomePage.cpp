/*
 * Builds the welcome tab's page: a painted backdrop, the suite banner, a description area, and a
 * scrolling list of calculators with "Whats New" and "All" filters. The page widget covers the
 * whole tab strip and is placed again whenever its tab page resizes, moves or shows. One event
 * filter drives everything. Hovering a list label shows that calculator, and hovering the backdrop
 * brings back the getting-started text. A click starts a plug-in program or asks for a built-in
 * tab. The wheel and the scroll bar move the labels by whole entries from their tops, which
 * m_menuTops keeps in twips.
 */
#include "Varnholt/shell/WelcomePage.h"

#include "Common/Tabrill.h"
#include "Platform/Colours.h"
#include "Platform/Environment.h"
#include "Platform/Shell.h"
#include "Platform/Twips.h"
#include "Varnholt/shell/ShellLabels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

using Platform::twipsRect;
using Platform::twipsToPixels;

namespace {

// Image12_MouseMove compares the heading label against this text to skip setting it again.
const QString GettingStartedHeading = QStringLiteral("Getting Started!");

// Each list label is 210 twips high with 10 twips of space below it.
constexpr double MenuLabelHeight = 210;
// Their sum, 220 twips, is the distance between consecutive list tops and one scroll step.
constexpr double MenuLabelGap = 10;
// The design's page picture; the filters sit on its dark band at the top right.
constexpr double PictureTop = 330;
const QColor FilterBand(109, 107, 168);

// The design's page picture, painted where it shows from a strip of its gradient: kept
// whole, it would hold the page's size in pixels for as long as the program runs. The
// gradient is the same across, so the strip placed side by side is the picture.
class PagePicture final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // The strip is rebuilt only when the height changes. Each paint tiles it over just the columns
    // of the dirty rectangle.
    void paintEvent(QPaintEvent *event) override
    {
        constexpr int StripWidth = 64;
        if (m_strip.height() != height()) {
            m_strip = QPixmap(StripWidth, height());
            QPainter painter(&m_strip);
            QLinearGradient fill(0, 0, 0, height());
            fill.setColorAt(0, QColor(255, 255, 255));
            fill.setColorAt(1, QColor(232, 233, 240));
            painter.fillRect(m_strip.rect(), fill);
        }
        QPainter painter(this);
        const QRect dirty = event->rect();
        // Starts at the strip boundary at or left of the dirty edge: a dirty left of 150 gives x =
        // 128, then 192, and so on while x stays within the dirty rectangle.
        for (int x = dirty.left() - dirty.left() % StripWidth; x <= dirty.right(); x += StripWidth)
            painter.drawPixmap(x, 0, m_strip);
        // The band behind the filters, above the list.
        const QRect band = twipsRect(6480, 1600 - PictureTop, 11745 - 6480, 400);
        // The band's top subtracts PictureTop because painting uses the picture's own coordinates,
        // which start 330 twips down the page. The band is drawn after the strips on every paint,
        // so they never cover it.
        painter.fillRect(band, FilterBand);
    }

private:
    // The cached gradient column at the current height. It stays empty until the first paint at a
    // nonzero height.
    QPixmap m_strip;
};

QPixmap bannerPicture(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Text is 6 pixels shorter than the picture, and never under 8 pixels.
    painter.setFont(pictureFont(std::max(8, size.height() - 6)));
    painter.setPen(Platform::toQColor(HeadingForeColor));
    painter.drawText(pixmap.rect(), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Quillmark Software Suite"));
    return pixmap;
}

QPixmap newMarkPicture(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(204, 40, 40));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(pixmap.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    // Half the mark's height, and never under 6 pixels.
    painter.setFont(pictureFont(std::max(6, size.height() / 2)));
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, QStringLiteral("NEW"));
    return pixmap;
}

// A description keeps its carriage returns; on screen each is a line break.
QString shownText(QString text)
{
    // Pairs are replaced first so that a CR LF becomes one break, not two; only lone CRs are left
    // for the next replacement.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

} // namespace

// Created as a child of the tab's own widget, but sized and placed over the whole strip by
// placeOnPage.
WelcomePage::WelcomePage(Tabrill *strip, int tabIndex) : QWidget(strip->widget(tabIndex)), m_strip(strip)
{
    setObjectName(QStringLiteral("WelcomePage"));
    m_page = parentWidget();
    m_page->installEventFilter(this);

    Image12 = new PagePicture(this);
    Image12->setObjectName(QStringLiteral("Image12"));
    Image12->setGeometry(twipsRect(0, PictureTop, 11745, 3270));
    // Without tracking, hovering with no button pressed would send no MouseMove, and the
    // getting-started text would not come back.
    Image12->setMouseTracking(true);
    Image12->installEventFilter(this);

    Image13 = makeLabel(this, "Image13", QString(), twipsRect(360, 1080, 4830, 375));
    Image13->setPixmap(bannerPicture(Image13->size()));

    lblMenuName = makeLabel(this, "lblMenuName", QString(), twipsRect(360, 1680, 4575, 375));
    lblMenuName->setFont(arialBold());
    lblMenuName->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    lblMenuHelp = makeLabel(this, "lblMenuHelp", QStringLiteral("[Help]"), twipsRect(5040, 1680, 0, 0));
    makeLink(lblMenuHelp, QApplication::palette().color(QPalette::Highlight));
    lblMenuHelp->installEventFilter(this);

    lblMenuDesc = makeLabel(this, "lblMenuDesc", QString(), twipsRect(360, 2040, 4935, 1335));
    lblMenuDesc->setWordWrap(true);
    lblMenuDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Its picture is drawn when it first shows: the start does not pay for a face it never shows.
    lblNew = makeLabel(this, "lblNew", QString(), twipsRect(120, 1440, 375, 285));
    // Stays hidden until a new calculator is hovered.
    lblNew->hide();

    const char *const filters[] = {"Whats New", "All"};
    const double filterLefts[] = {6960, 8040};
    // Element i carries Index i; eventFilter maps 0 to ShowNewCalculators and 1 to
    // ShowAllCalculators.
    for (int i = 0; i < 2; ++i) {
        LblFilter[i] = makeLabel(this, "LblFilter", QString::fromLatin1(filters[i]),
                                 twipsRect(filterLefts[i], 1680, 0, 0));
        LblFilter[i]->setProperty("Index", i);
        makeLink(LblFilter[i], QColor(224, 224, 224));
        LblFilter[i]->installEventFilter(this);
    }
    // Has a fixed rectangle, so makeDivider leaves its size alone.
    Label13 = makeDivider(this, "Label13", twipsRect(7940, 1680, 255, 255));
    setTextColour(Label13, QColor(128, 128, 128));

    PictureMenu = new QWidget(this);
    PictureMenu->setObjectName(QStringLiteral("PictureMenu"));
    PictureMenu->setGeometry(twipsRect(6600, 2040, 4575, 1335));
    PictureMenu->setAutoFillBackground(true);
    PictureMenu->installEventFilter(this); // the wheel over the list
    lblMenu.append(newMenuLabel(0));
    // The top must exist before placeLabel, which writes m_menuTops[index].
    m_menuTops.append(0);
    placeLabel(0, 0);

    FlatScrollBar1 = new QScrollBar(Qt::Vertical, this);
    FlatScrollBar1->setObjectName(QStringLiteral("FlatScrollBar1"));
    FlatScrollBar1->setGeometry(twipsRect(11220, 2060, 255, 1360));
    // An empty range until a list is loaded, so the bar cannot scroll yet.
    FlatScrollBar1->setRange(0, 0);
    FlatScrollBar1->setPageStep(6); // six entries show at a time
    connect(FlatScrollBar1, &QScrollBar::valueChanged, this, &WelcomePage::FlatScrollBar1_Change);

    placeOnPage();
}

void WelcomePage::placeOnPage()
{
    // The design places the page's controls from the tab strip's top left corner.
    const QPoint offset = m_page->mapTo(m_strip, QPoint(0, 0));
    // A tab page at (10, 30) inside the strip puts this widget at (-10, -30), so its origin is the
    // strip's corner.
    setGeometry(-offset.x(), -offset.y(), m_strip->width(), m_strip->height());
}

QLabel *WelcomePage::newMenuLabel(int index)
{
    // Making the labels children of PictureMenu clips them to the list area; eventFilter also
    // recognises list labels by this parent.
    auto *label = makeLabel(PictureMenu, "lblMenu", QString(), QRect());
    label->setProperty("Index", index);
    label->setMouseTracking(true);
    label->installEventFilter(this);
    if (index == 0) {
        makeLink(label, Platform::toQColor(HeadingForeColor));
    } else {
        // A new element takes over the first one's look.
        label->setFont(lblMenu.at(0)->font());
        label->setPalette(lblMenu.at(0)->palette());
        label->setCursor(lblMenu.at(0)->cursor());
    }
    return label;
}

void WelcomePage::placeLabel(int index, double topTwips)
{
    // The top is recorded in twips, so scrolling and stacking build on exact values rather than
    // rounded pixels.
    m_menuTops[index] = topTwips;
    QLabel *label = lblMenu.at(index);
    label->adjustSize();
    // The width comes from the text, and the height is always one entry's 210 twips.
    label->setGeometry(twipsToPixels(120), twipsToPixels(topTwips), label->width(),
                       twipsToPixels(MenuLabelHeight));
}

void WelcomePage::SetUp()
{
    Image12->move(twipsRect(10, PictureTop, 0, 0).topLeft());
    QPalette palette = PictureMenu->palette();
    palette.setColor(QPalette::Window, QColor(239, 239, 236));
    PictureMenu->setPalette(palette);
    setTextColour(lblMenu.at(0), Platform::toQColor(HeadingForeColor));
    // The CR LF stays in the stored text; setDescription turns it into a line break only for
    // display.
    GettingStartedText = QStringLiteral(
        "The Quillmark Software Suite is a platform for a whole host of bond investment calculators. We "
        "frequently "
        "add new calculators to this suite, in the form of Plug-ins, quickly and easy downloadable from our "
        "website.\r\nUse the menu on the right to open a calculator. Moving the mouse over the list, will "
        "give you "
        "more information about a calculator.");
    lblMenuName->setText(GettingStartedHeading);
    setDescription(GettingStartedText);
}

void WelcomePage::LoadCalculatorList()
{
    m_list = ::LoadCalculatorList(Platform::programFile(PluginDatFileName));
    // Each label after the first is placed 220 twips below its predecessor's current top. With
    // element 0 at top 0, entry 3 lands at 660.
    for (int i = 0; i <= m_list.LastCalculatorIndex(); ++i) {
        if (i >= lblMenu.size()) {
            QLabel *label = newMenuLabel(i);
            // Kept hidden until it has its text and its place below.
            label->hide();
            lblMenu.append(label);
            m_menuTops.append(0);
        }
        lblMenu.at(i)->setText(m_list.entries.at(i).CalculatorName);
        if (i == 0) {
            // Element 0 keeps its current top, which scrolling may have moved.
            placeLabel(0, m_menuTops.at(0));
        } else {
            placeLabel(i, m_menuTops.at(i - 1) + MenuLabelHeight + MenuLabelGap);
            lblMenu.at(i)->show();
        }
    }
    setScrollMaximum(calculatorScrollMaximum(m_list.LastCalculatorIndex() + 1));
}

void WelcomePage::setScrollMaximum(int maximum)
{
    FlatScrollBar1->setRange(0, maximum);
}

void WelcomePage::FlatScrollBar1_Change(int position)
{
    // Every label moves, hidden ones included, one entry's height per step.
    const int d = LastScrollPosition - position;
    const double shift = d * (MenuLabelHeight + MenuLabelGap);
    for (int i = 0; i < lblMenu.size(); ++i)
        placeLabel(i, m_menuTops.at(i) + shift);
    // Stored after moving, so the next change is measured from here.
    LastScrollPosition = FlatScrollBar1->value();
}

void WelcomePage::ShowNewCalculators()
{
    // Reset first so that LastScrollPosition is 0 once the tops are laid out from 0 again;
    // otherwise the next scroll would be measured from the old position.
    FlatScrollBar1->setValue(0);
    std::optional<double> previousTop;
    int shown = 0;
    for (int i = 0; i < lblMenu.size(); ++i) {
        if (!m_list.entries.at(i).CalculatorIsNew) {
            lblMenu.at(i)->hide();
            continue;
        }
        // New entries stack from 0 with no gaps for hidden ones: new entries 2 and 5 get tops 0
        // and 220.
        placeLabel(i, previousTop ? *previousTop + MenuLabelHeight + MenuLabelGap : 0);
        lblMenu.at(i)->show();
        previousTop = m_menuTops.at(i);
        ++shown;
    }
    // The range counts only the entries shown.
    setScrollMaximum(calculatorScrollMaximum(shown));
}

void WelcomePage::ShowAllCalculators()
{
    FlatScrollBar1->setValue(0);
    for (int i = 0; i < lblMenu.size(); ++i) {
        // Restacks every label from 0, undoing the new-only layout.
        placeLabel(i, i == 0 ? 0 : m_menuTops.at(i - 1) + MenuLabelHeight + MenuLabelGap);
        lblMenu.at(i)->show();
    }
    setScrollMaximum(calculatorScrollMaximum(m_list.LastCalculatorIndex() + 1));
}

void WelcomePage::setDescription(const QString &text)
{
    // The raw text is kept for Image12_MouseMove to compare against; only the label gets the
    // converted line breaks.
    m_descriptionText = text;
    lblMenuDesc->setText(shownText(text));
}

void WelcomePage::lblMenu_MouseMove(int index)
{
    const CalculatorEntry &entry = m_list.entries.at(index);
    setDescription(entry.CalculatorDescription);
    lblMenuName->setText(entry.CalculatorName);
    // The NEW picture is drawn once, on first need, and then stays in the label.
    if (entry.CalculatorIsNew && lblNew->pixmap().isNull())
        lblNew->setPixmap(newMarkPicture(lblNew->size()));
    lblNew->setVisible(entry.CalculatorIsNew);
}

void WelcomePage::Image12_MouseMove()
{
    // Each check skips setting what already shows, since Image12 reports every pointer move over
    // it.
    if (m_descriptionText != GettingStartedText)
        setDescription(GettingStartedText);
    if (lblMenuName->text() != GettingStartedHeading)
        lblMenuName->setText(GettingStartedHeading);
    if (!lblNew->isHidden())
        lblNew->hide();
}

void WelcomePage::lblMenu_Click(int index)
{
    const CalculatorEntry &entry = m_list.entries.at(index);
    // An entry without a program does nothing on click.
    if (entry.CalculatorProgram.isEmpty())
        return;
    if (entry.CalculatorProgram == BuiltInProgramName) {
        // A built-in entry asks for a tab of this program by its name; a name with no tab emits
        // nothing.
        if (const std::optional<int> tab = builtInTabIndex(entry.CalculatorName))
            emit tabRequested(*tab);
        return;
    }
    // Only a program file of the program folder is started, directly and with nothing passed
    // to it; what comes of it is not reported.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString folder = Platform::programFolder();
    if (const std::optional<QString> program = pluginProgramPath(folder, entry.CalculatorProgram))
        Platform::shell().startProgram(*program, {}, folder);
    QApplication::restoreOverrideCursor();
}

bool WelcomePage::eventFilter(QObject *watched, QEvent *event)
{
    // The tab page's own events: the widget is placed again, and the event still goes on to the
    // page.
    if (watched == m_page) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show)
            placeOnPage();
        return false;
    }
    if (watched == Image12) {
        if (event->type() == QEvent::MouseMove)
            Image12_MouseMove();
        return false;
    }
    if (watched == lblMenuHelp) {
        if (isClick(event, lblMenuHelp))
            emit helpRequested();
        return false;
    }
    for (int i = 0; i < 2; ++i) {
        if (watched == LblFilter[i]) {
            if (isClick(event, LblFilter[i]))
                i == 0 ? ShowNewCalculators() : ShowAllCalculators();
            return false;
        }
    }
    // Handled before the label branch, so a wheel over a list label goes to the bar and is
    // consumed rather than reaching the label.
    if (event->type() == QEvent::Wheel && (watched == PictureMenu || watched->parent() == PictureMenu)) {
        // The list's labels and its area take no wheel of their own: it moves the list
        // through its scroll bar, as the bar's own wheel does.
        QCoreApplication::sendEvent(FlatScrollBar1, event);
        return true;
    }
    // Any QLabel child of PictureMenu is a list label. An index past the loaded list, such as
    // element 0 before any load, is ignored.
    if (auto *label = qobject_cast<QLabel *>(watched); label && label->parentWidget() == PictureMenu) {
        const int index = label->property("Index").toInt();
        if (index < 0 || index >= int(m_list.entries.size()))
            return false;
        if (event->type() == QEvent::MouseMove)
            lblMenu_MouseMove(index);
        else if (isClick(event, label))
            lblMenu_Click(index);
    }
    // Apart from the wheel, events always go on to their targets after being handled here.
    return false;
}
