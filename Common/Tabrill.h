#pragma once

#include "Platform/Colours.h"

#include <QPointer>
#include <QTabWidget>

// The tab strip: pages of other controls, one shown at a time. The programs add their
// pages with addTab() and then work through the members below.
class Tabrill : public QTabWidget {
    Q_OBJECT
public:
    explicit Tabrill(QWidget *parent = nullptr);

    // Index of the shown tab, from 0. Setting it shows that page (also a disabled one) and
    // raises TabChange, unless that tab is already shown.
    int ActiveTab() const;
    void setActiveTab(int index);

    // The tab the window opens on, as designed: shown without raising TabChange.
    void setDesignActiveTab(int index);

    // A disabled tab cannot be chosen by the user and shows the disabled colours. Disabling
    // the shown tab leaves it shown, also when done through QTabWidget or the tab bar.
    bool TabEnabled(int index) const;
    void setTabEnabled(int index, bool enabled);

    Platform::RgbValue PageBackColor() const;
    void setPageBackColor(Platform::RgbValue colour);
    Platform::RgbValue StripBackColor() const;
    void setStripBackColor(Platform::RgbValue colour);

signals:
    // After every change of the shown tab, by a click or by setting ActiveTab; not when the
    // window opens.
    void TabChange();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void shownPageChanged();
    void applyPageColour();

    Platform::RgbValue m_pageBackColor;
    Platform::RgbValue m_stripBackColor;
    QPointer<QWidget> m_shown; // the page last shown, to tell a real change from a re-index
    bool m_quiet = false;      // changes made by the strip itself raise nothing
    bool m_choosing = false;   // ActiveTab is being set
};
