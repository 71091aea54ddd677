#pragma once

#include "Varnholt/shell/core/CalculatorList.h"

#include <QList>
#include <QWidget>

class QLabel;
class QScrollBar;
class Tabrill;

// The "Welcome" tab: the "Getting Started!" heading and text, the scrolling list of
// calculators (lblMenu labels in PictureMenu, FlatScrollBar1), the "Whats New" and "All"
// filters and "[Help]". A click on an entry selects one of the main window's tabs or starts
// another program of the suite from the program folder.
//
// It lies on the tab's page in the tab strip's own coordinates, as the design places it.
// Array controls (lblMenu, LblFilter) carry their element number in the property "Index".
class WelcomePage : public QWidget {
    Q_OBJECT
public:
    WelcomePage(Tabrill *strip, int tabIndex);

    // Start-up: the page's colours and its default heading and text.
    void SetUp();
    // Start-up, last step: reads the list file (writing the built-in one when it cannot be
    // opened), builds the labels and sets the scroll range.
    void LoadCalculatorList();

    // The filters: only the entries marked new, or all of them, stacked from the top.
    void ShowNewCalculators();
    void ShowAllCalculators();

    const CalculatorList &calculators() const { return m_list; }

signals:
    // A built-in entry was clicked: the main window shows that tab.
    void tabRequested(int index);
    // "[Help]" was clicked.
    void helpRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeOnPage();
    void FlatScrollBar1_Change(int position);
    void lblMenu_MouseMove(int index);
    void Image12_MouseMove();
    void lblMenu_Click(int index);
    void setDescription(const QString &text);
    void placeLabel(int index, double topTwips);
    QLabel *newMenuLabel(int index);
    void setScrollMaximum(int maximum);

    QWidget *m_page = nullptr;
    QWidget *m_strip = nullptr;
    QLabel *Image12 = nullptr;
    QLabel *Image13 = nullptr;
    QLabel *lblMenuName = nullptr;
    QLabel *lblMenuHelp = nullptr;
    QLabel *lblMenuDesc = nullptr;
    QLabel *lblNew = nullptr;
    QLabel *LblFilter[2] = {nullptr, nullptr};
    QLabel *Label13 = nullptr;
    QWidget *PictureMenu = nullptr;
    QScrollBar *FlatScrollBar1 = nullptr;
    QList<QLabel *> lblMenu;
    QList<double> m_menuTops; // twips, as the list stacks and scrolls them

    CalculatorList m_list;
    QString GettingStartedText;
    QString m_descriptionText; // as set, before line breaks are made visible
    int LastScrollPosition = 0;
};
