#pragma once

#include "Colours.h"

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

    // A disabled tab cannot be chosen by the user and shows the disabled colours.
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
};
