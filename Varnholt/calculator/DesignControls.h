#pragma once

#include "Common/ClickLabel.h"
#include "Platform/Colours.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QRectF>
#include <QWidget>

// A text box of the calculator. Its Change is textChanged (also for text the program
// writes); its LostFocus is a leave check (Common/LeaveCheck.h).
class TextBox : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr) : QLineEdit(parent) {}
};

// A page of the calculator whose controls are placed at design positions in twips. On a tab
// of the tab strip the designs measure from the strip's top left corner, tab row included;
// the page keeps its controls there whatever height the tab row takes.
class DesignPage : public QWidget {
    Q_OBJECT
public:
    explicit DesignPage(QWidget *parent = nullptr);

    // Puts a control at a design position (twips) and keeps it there.
    template <typename W> W *place(W *control, double left, double top, double width, double height)
    {
        placeWidget(control, QRectF(left, top, width, height));
        return control;
    }

    // A caption, a text box and its design name. Alignment of the text in the box.
    TextBox *addTextBox(const char *name, double left, double top, double width, double height,
                        Qt::Alignment alignment, const QString &text = QString(),
                        const QString &toolTip = QString());
    QLabel *addLabel(const char *name, const QString &caption, double left, double top, double width,
                     double height, Qt::Alignment alignment = Qt::AlignLeft);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeWidget(QWidget *control, const QRectF &twips);
    void applyOffset();
    struct Placed {
        QWidget *control;
        QRectF twips;
    };
    QList<Placed> m_placed;
    QPoint m_offset; // pixels from the tab strip's corner to the page's
};

namespace Design {
// The font of Varnholt's window, which its pages show in.
QFont windowFont();
// The back colour of a control: filled from its palette.
void setBackColour(QWidget *control, Platform::RgbValue colour);
Platform::RgbValue backColour(const QWidget *control);
// A result box: the user can select and copy its text but not change it.
void lock(QLineEdit *box);
} // namespace Design
