#pragma once

#include "Common/ClickLabel.h"
#include "Common/StripPage.h"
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

// A surface whose controls are placed at design positions in twips from its corner. It
// grows to hold every control placed on it.
class DesignSurface : public QWidget {
    Q_OBJECT
public:
    explicit DesignSurface(QWidget *parent = nullptr);

    // Puts a control at a design position (twips).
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

    // The place (pixels) of a control at a design position (twips); the surface grows to hold it.
    QRect hold(const QRectF &twips);

private:
    void placeWidget(QWidget *control, const QRectF &twips);
};

// A tab page of the calculator: the designs measure its controls from the tab strip's top
// left corner, tab row included, so they go on a surface in the strip's twips (StripPage),
// which keeps them there whatever height the tab row takes.
class DesignPage : public StripPage {
    Q_OBJECT
public:
    DesignPage();

    template <typename W> W *place(W *control, double left, double top, double width, double height)
    {
        return m_canvas->place(control, left, top, width, height);
    }
    TextBox *addTextBox(const char *name, double left, double top, double width, double height,
                        Qt::Alignment alignment, const QString &text = QString(),
                        const QString &toolTip = QString())
    {
        return m_canvas->addTextBox(name, left, top, width, height, alignment, text, toolTip);
    }
    QLabel *addLabel(const char *name, const QString &caption, double left, double top, double width,
                     double height, Qt::Alignment alignment = Qt::AlignLeft)
    {
        return m_canvas->addLabel(name, caption, left, top, width, height, alignment);
    }

    // A caption without a design name, which nothing reads: it is made when the page first
    // shows, in its place among the controls as if it had been made now (the surface holds it
    // from now on). `frame`: a control on the page the caption goes in, at twips from its corner.
    void addCaption(const QString &caption, double left, double top, double width, double height,
                    Qt::Alignment alignment = Qt::AlignLeft, bool bold = false);
    void addCaption(QWidget *frame, const QString &caption, double left, double top, double width,
                    double height, Qt::Alignment alignment = Qt::AlignLeft);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Caption {
        QWidget *parent;
        qsizetype index; // among the parent's children
        QString text;
        QRect geometry;
        Qt::Alignment alignment;
        bool bold;
    };
    void deferCaption(QWidget *parent, const QString &caption, const QRect &geometry, Qt::Alignment alignment,
                      bool bold);
    // Makes the captions waiting for the first show; `show`: the page shows already.
    void makeCaptions(bool show);

    DesignSurface *m_canvas;
    QList<Caption> m_captions;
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
