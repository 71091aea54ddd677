#include "Common/Tabrill.h"

#include "Common/DesignWidgets.h"

#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTabBar>

#include <algorithm>
#include <numeric>
#include <optional>

namespace {

const QColor ActiveBack(251, 253, 251);
const QColor InactiveTop(255, 255, 255);
const QColor InactiveBottom(240, 240, 234);
const QColor OuterBorder(145, 156, 155);
const QColor InnerBorder(255, 255, 255);
const QColor DisabledText(160, 160, 160);

constexpr int TextPadding = 7;  // each side of a tab's caption
constexpr int LiftInactive = 2; // inactive tabs stand this much lower than the shown one

QFont tabFont(bool bold)
{
    return arialFont(8.25, bold);
}

// The caption broken into two lines at the blank that makes the wider line narrowest: the
// blank (-1 when no break is narrower than the one line) and the width of the wider line.
struct CaptionBreak {
    qsizetype at = -1;
    int width = 0;
};

// `oneLine`: the caption's width in one line, which the caller has measured already.
CaptionBreak bestBreak(const QFontMetrics &metrics, const QString &text, int oneLine)
{
    CaptionBreak best{-1, oneLine};
    for (qsizetype i = text.indexOf(u' '); i >= 0; i = text.indexOf(u' ', i + 1)) {
        const int width =
            std::max(metrics.horizontalAdvance(text.left(i)), metrics.horizontalAdvance(text.mid(i + 1)));
        if (width < best.width)
            best = {i, width};
    }
    return best;
}

// Draws the tabs in the strip's own colours. When the captions do not fit on one row, the
// longest ones break into two lines instead of scrolling or hiding tabs.
class TabrillBar : public QTabBar {
public:
    explicit TabrillBar(QWidget *parent) : QTabBar(parent)
    {
        setUsesScrollButtons(false);
        setExpanding(false);
        setElideMode(Qt::ElideNone);
        setDrawBase(false);
        setFont(tabFont(false));
    }

    // Marks the tab layout for a fresh computation, e.g. after the strip's width changed.
    void relayout() { setIconSize(iconSize()); }

    // True while the user's own click, key or wheel is choosing a tab.
    bool userChoosing() const { return m_userChoosing; }

protected:
    QSize tabSizeHint(int index) const override
    {
        const Layout &layout = currentLayout();
        if (index < 0 || index >= layout.widths.size())
            return QTabBar::tabSizeHint(index);
        return QSize(layout.widths.at(index), layout.height);
    }

    QSize minimumTabSizeHint(int index) const override { return tabSizeHint(index); }

    void mousePressEvent(QMouseEvent *event) override
    {
        asUser([&] { QTabBar::mousePressEvent(event); });
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        asUser([&] { QTabBar::mouseReleaseEvent(event); });
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        asUser([&] { QTabBar::keyPressEvent(event); });
    }
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent *event) override
    {
        asUser([&] { QTabBar::wheelEvent(event); });
    }
#endif

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const int current = currentIndex();
        const int baseline = height() - 1;
        painter.setPen(OuterBorder);
        painter.drawLine(0, baseline, width() - 1, baseline);
        for (int i = 0; i < count(); ++i) {
            if (i != current && isTabVisible(i))
                paintTab(painter, i, false);
        }
        if (current >= 0)
            paintTab(painter, current, true);
    }

private:
    template <typename F> void asUser(F step)
    {
        const bool before = m_userChoosing;
        m_userChoosing = true;
        step();
        m_userChoosing = before;
    }

    bool m_userChoosing = false;

    struct Layout {
        QList<int> widths;
        int height = 0;
    };

    // What the layout depends on: the captions, the room and the font.
    struct LayoutKey {
        QStringList captions;
        int available = 0;
        QFont font;
        bool operator==(const LayoutKey &) const = default;
    };

    // The tab bar asks for every tab's size many times per layout: the captions are measured
    // once per change of tabs, room or font.
    const Layout &currentLayout() const
    {
        LayoutKey key;
        key.captions.reserve(count());
        for (int i = 0; i < count(); ++i)
            key.captions.append(tabText(i));
        key.available = parentWidget() ? parentWidget()->width() - 2 : 0;
        key.font = font();
        if (!m_layoutKey || !(*m_layoutKey == key)) {
            m_layout = computeLayout();
            m_layoutKey = std::move(key);
        }
        return m_layout;
    }

    mutable std::optional<LayoutKey> m_layoutKey;
    mutable QHash<QString, std::pair<int, int>> m_captionWidths; // one line, two lines
    mutable QHash<QString, QString> m_shownCaptions;
    mutable Layout m_layout;

    Layout computeLayout() const
    {
        const QFontMetrics metrics(tabFont(true));
        Layout layout;
        QList<int> wrapped;
        for (int i = 0; i < count(); ++i) {
            // Each caption is measured once, in one line and broken in two.
            const QString text = tabText(i);
            auto measured = m_captionWidths.constFind(text);
            if (measured == m_captionWidths.constEnd()) {
                const int oneLine = metrics.horizontalAdvance(text);
                measured = m_captionWidths.insert(text, {oneLine, bestBreak(metrics, text, oneLine).width});
            }
            layout.widths.append(measured->first + 2 * TextPadding);
            wrapped.append(measured->second + 2 * TextPadding);
        }
        const int available = parentWidget() ? parentWidget()->width() - 2 : 0;
        int total = std::accumulate(layout.widths.begin(), layout.widths.end(), 0);
        bool twoLines = false;
        if (available > 0 && total > available) {
            // Break the captions that gain most first, until the row fits.
            QList<int> order(count());
            std::iota(order.begin(), order.end(), 0);
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return layout.widths.at(a) - wrapped.at(a) > layout.widths.at(b) - wrapped.at(b);
            });
            for (int i : order) {
                if (total <= available)
                    break;
                if (wrapped.at(i) < layout.widths.at(i)) {
                    total -= layout.widths.at(i) - wrapped.at(i);
                    layout.widths[i] = wrapped.at(i);
                    twoLines = true;
                }
            }
            if (total > available) {
                // Still too wide: every tab gives up the same share; the paint elides.
                const double scale = double(available) / total;
                for (int &w : layout.widths)
                    w = std::max(24, int(w * scale));
            }
        }
        layout.height = metrics.height() * (twoLines ? 2 : 1) + 8 + LiftInactive;
        return layout;
    }

    void paintTab(QPainter &painter, int index, bool active) const
    {
        QRect r = tabRect(index);
        if (!active)
            r.setTop(r.top() + LiftInactive);
        else
            r.setBottom(r.bottom() + 1); // joins the page below
        const bool enabled = isTabEnabled(index);
        const QRect body = r.adjusted(0, 0, -1, 0);
        if (!enabled) {
            painter.fillRect(body, Platform::toQColor(Platform::SystemButtonFace));
        } else if (active) {
            painter.fillRect(body, ActiveBack);
        } else {
            QLinearGradient gradient(body.topLeft(), body.bottomLeft());
            gradient.setColorAt(0, InactiveTop);
            gradient.setColorAt(1, InactiveBottom);
            painter.fillRect(body, gradient);
        }
        // Outer border on top and both sides, a white line just inside it.
        const int bottom = active ? body.bottom() : body.bottom() - 1;
        painter.setPen(OuterBorder);
        painter.drawLine(body.left(), bottom, body.left(), body.top() + 2);
        painter.drawLine(body.left() + 2, body.top(), body.right() - 2, body.top());
        painter.drawLine(body.right(), body.top() + 2, body.right(), bottom);
        painter.drawPoint(body.left() + 1, body.top() + 1);
        painter.drawPoint(body.right() - 1, body.top() + 1);
        painter.setPen(InnerBorder);
        painter.drawLine(body.left() + 1, bottom, body.left() + 1, body.top() + 2);
        painter.drawLine(body.left() + 2, body.top() + 1, body.right() - 2, body.top() + 1);

        const QFont font = tabFont(active);
        painter.setFont(font);
        painter.setPen(enabled ? palette().color(QPalette::WindowText) : DisabledText);
        const QRect textRect = body.adjusted(TextPadding / 2, 2, -TextPadding / 2, 0);
        const QString caption = shownCaption(tabText(index), active, textRect.width());
        painter.drawText(textRect, Qt::AlignCenter, caption);
        if (active && hasFocus())
            paintFocusFrame(painter, painter.boundingRect(textRect, Qt::AlignCenter, caption));
    }

    // While the tabs have the keyboard's focus (the arrow keys choose the tab), the shown
    // tab's caption is framed, as every other control shows its focus.
    void paintFocusFrame(QPainter &painter, const QRect &caption) const
    {
        QStyleOptionFocusRect frame;
        frame.initFrom(this);
        frame.rect = caption.adjusted(-3, -1, 3, 1);
        frame.backgroundColor = ActiveBack;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
    }

    // The caption as drawn in a given width: one line, or broken at its best blank and cut
    // to the width. Worked out once for each caption, weight and width.
    QString shownCaption(const QString &caption, bool bold, int width) const
    {
        const QString key = QString::number(width) + (bold ? u'b' : u'n') + caption;
        if (const auto found = m_shownCaptions.constFind(key); found != m_shownCaptions.constEnd())
            return *found;
        const QFontMetrics metrics(tabFont(bold));
        QString text = caption;
        text.remove(u'&');
        if (const int oneLine = metrics.horizontalAdvance(text); oneLine > width) {
            const qsizetype at = bestBreak(metrics, text, oneLine).at;
            if (at >= 0)
                text = text.left(at) + u'\n' + text.mid(at + 1);
            QStringList lines = text.split(u'\n');
            for (QString &line : lines)
                line = metrics.elidedText(line, Qt::ElideRight, width);
            text = lines.join(u'\n');
        }
        if (m_shownCaptions.size() > 256) // a strip resized through many widths
            m_shownCaptions.clear();
        m_shownCaptions.insert(key, text);
        return text;
    }
};

} // namespace

Tabrill::Tabrill(QWidget *parent)
    : QTabWidget(parent), m_pageBackColor(Platform::SystemButtonFace),
      m_stripBackColor(Platform::SystemButtonFace)
{
    setTabBar(new TabrillBar(this));
    setFont(tabFont(false));
    connect(this, &QTabWidget::currentChanged, this, &Tabrill::shownPageChanged);
    applyPageColour();
}

int Tabrill::ActiveTab() const
{
    return currentIndex();
}

void Tabrill::setActiveTab(int index)
{
    if (index < 0 || index >= count() || index == currentIndex())
        return;
    m_choosing = true;
    setCurrentIndex(index); // also a disabled tab; TabChange follows from the change
    m_choosing = false;
}

void Tabrill::setDesignActiveTab(int index)
{
    if (index < 0 || index >= count())
        return;
    m_quiet = true;
    setCurrentIndex(index);
    m_quiet = false;
}

bool Tabrill::TabEnabled(int index) const
{
    return isTabEnabled(index);
}

void Tabrill::setTabEnabled(int index, bool enabled)
{
    if (index < 0 || index >= count())
        return;
    // Through the tab bar, so that a call through QTabWidget or QTabBar keeps the same rule
    // (see shownPageChanged).
    QTabWidget::setTabEnabled(index, enabled);
    update();
}

Platform::RgbValue Tabrill::PageBackColor() const
{
    return m_pageBackColor;
}

void Tabrill::setPageBackColor(Platform::RgbValue colour)
{
    m_pageBackColor = colour;
    applyPageColour();
    update();
}

Platform::RgbValue Tabrill::StripBackColor() const
{
    return m_stripBackColor;
}

void Tabrill::setStripBackColor(Platform::RgbValue colour)
{
    m_stripBackColor = colour;
    update();
}

void Tabrill::shownPageChanged()
{
    QWidget *before = m_shown;
    QWidget *now = currentWidget();
    // The tab bar moves away from a shown tab that gets disabled; the strip keeps showing it
    // and raises nothing. Only the user or ActiveTab leave a disabled shown tab.
    const int beforeIndex = before ? indexOf(before) : -1;
    const bool userChoice = m_choosing || static_cast<TabrillBar *>(tabBar())->userChoosing();
    if (!m_quiet && !userChoice && before && now && before != now && beforeIndex >= 0 &&
        !isTabEnabled(beforeIndex)) {
        m_quiet = true;
        setCurrentIndex(beforeIndex);
        m_quiet = false;
        m_shown = before;
        return;
    }
    m_shown = now;
    // Adding the first tab, re-indexing after an insert, and losing the shown page are not
    // changes the user made.
    if (m_quiet || !before || !now || before == now || indexOf(before) < 0)
        return;
    emit TabChange();
}

void Tabrill::applyPageColour()
{
    if (auto *pages = findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        QPalette palette = pages->palette();
        palette.setColor(QPalette::Window, Platform::toQColor(m_pageBackColor));
        pages->setPalette(palette);
        pages->setAutoFillBackground(true);
    }
}

void Tabrill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Platform::toQColor(m_stripBackColor));
    const int top = tabBar()->isVisible() ? tabBar()->geometry().bottom() : 0;
    const QRect pane(0, top, width(), height() - top);
    painter.fillRect(pane, Platform::toQColor(m_pageBackColor));
    painter.setPen(OuterBorder);
    painter.drawRect(pane.adjusted(0, 0, -1, -1));
    painter.setPen(InnerBorder);
    painter.drawRect(pane.adjusted(1, 1, -2, -2));
}

void Tabrill::resizeEvent(QResizeEvent *event)
{
    static_cast<TabrillBar *>(tabBar())->relayout();
    QTabWidget::resizeEvent(event);
}
