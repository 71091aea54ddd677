#pragma once

#include "Varnholt/shell/core/LinkList.h"

#include <QList>
#include <QWidget>

class QGroupBox;
class QLabel;
class QPlainTextEdit;

// The footer row of links under the tab strip (lblURLLink and its "|" dividers, "Send to a
// Friend"), the information panel Frame3 that shows one entry of the link list over the chart
// strip, and the maker's banner Image14 at the top right. The row lies on the main window's
// client area right of the tips label; the panel and its text box, logo and link line are
// the main window's, which also shrinks them on short screens.
//
// Array controls (lblURLLink, lblURLLinkDiv) carry their element number in the property "Index".
class LinkBar : public QWidget {
    Q_OBJECT
public:
    LinkBar(QWidget *client, QGroupBox *panel);

    // Start-up: the list from Af.dat (or the built-in entries), the affiliate files, the
    // footer labels, and the selected entry shown in the panel.
    void LoadLinkList();
    // Closing the main window: the list back to Af.dat, unless the file was over its limit.
    void WriteLinkList();

    // "Send to a Friend" (menu, label and picture): the maker's tell-a-friend page.
    void mnuTAF_Click();

    const LinkListRecord &linkList() const { return m_list; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void AddLinkLabel(int index, const QString &caption);
    void lblURLLink_Click(int index);
    void lblLink_Click();
    void Image14_Click();
    void setLogoLayout(bool withLogo);
    QLabel *newLinkLabel(int index);
    QLabel *newDivider(int index);
    void placeInRow(QWidget *widget, double leftTwips, double topTwips);
    void openWebAddress(const QString &address);

    LinkListRecord m_list;
    QString LinkListPath;
    bool m_keepListFile = false; // Af.dat was over its limit: never written
    QString ShownLinkAddress;

    QList<QLabel *> lblURLLink;
    QList<QLabel *> lblURLLinkDiv;
    QList<double> m_linkLefts; // twips
    QLabel *lblSendToFriend = nullptr;
    QLabel *Image11 = nullptr;
    QLabel *Image14 = nullptr;

    QGroupBox *Frame3 = nullptr;
    QLabel *lblTitle = nullptr;
    QLabel *Label76 = nullptr;
    QPlainTextEdit *txtUsefullInfo = nullptr;
    QLabel *ImgLogo = nullptr;
    QLabel *lblLink = nullptr;
};
