#pragma once

#include <QPaintEvent>
#include <QWidget>

// What the 3-D and the pie view share: each paints every pixel of its rectangle, so the window
// paints nothing under it, and each paints once when it is shown with new content. Qt asks a
// widget it shows for a repaint on a later pass of the event loop (QEvent::UpdateLater); where
// the window has painted all of the view in between, as it does when the view's content and
// its showing change together, that repaint would draw the same picture a second time.
class ChartCanvas : public QWidget {
public:
    explicit ChartCanvas(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

protected:
    bool event(QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show: m_paintedSinceShown = false; break;
        case QEvent::Paint:
            m_paintedSinceShown = m_paintedSinceShown ||
                                  (QRegion(rect()) - static_cast<QPaintEvent *>(event)->region()).isEmpty();
            break;
        case QEvent::UpdateLater:
            if (m_paintedSinceShown)
                return true;
            break;
        default: break;
        }
        return QWidget::event(event);
    }

private:
    bool m_paintedSinceShown = false;
};
