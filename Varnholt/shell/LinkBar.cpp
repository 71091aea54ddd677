#include "Varnholt/shell/LinkBar.h"

#include "Core/FileAccess.h"
#include "Platform/Colours.h"
#include "Platform/Environment.h"
#include "Platform/Shell.h"
#include "Platform/Twips.h"
#include "Varnholt/shell/ShellLabels.h"
#include "Varnholt/shell/core/Affiliate.h"
#include "Varnholt/shell/core/ProgramFiles.h"

#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPlainTextEdit>

using Platform::twipsPoint;
using Platform::twipsRect;
using Platform::twipsToPixels;

namespace {

// The row's own area on the client: right of the tips label and its divider.
constexpr double RowLeft = 1950;
constexpr double RowTop = 6000;
constexpr double RowHeight = 390;
constexpr double LinkTop = 6060;
constexpr double FirstLinkLeft = 2040;
constexpr double LinkGap = 300;    // from the end of one link to the next
constexpr double DividerGap = 150; // from the end of a link to its divider
// The panel's two layouts of the text box.
constexpr double TextLeftWithoutLogo = 120;
constexpr double TextWidthWithoutLogo = 11295;
constexpr double TextLeftWithLogo = 1920;
constexpr double TextWidthWithLogo = 9495;

const QColor PanelLinkColour(128, 128, 255);
const QString MoreInformation = QStringLiteral("For more information visit ");

QColor linkColour()
{
    return Platform::toQColor(Platform::RgbValue(0x8000000Du)); // the system highlight colour
}

QPixmap bannerPicture(const QSize &size)
{
    QPixmap pixmap(size);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, size.width(), 0);
    fill.setColorAt(0, QColor(255, 255, 255));
    fill.setColorAt(1, Platform::toQColor(HeadingForeColor));
    painter.fillRect(pixmap.rect(), fill);
    painter.setFont(pictureFont(std::max(8, size.height() / 2)));
    painter.setPen(Platform::toQColor(HeadingForeColor).darker(130));
    painter.drawText(pixmap.rect().adjusted(10, 0, -10, 0), Qt::AlignLeft | Qt::AlignVCenter,
                     QStringLiteral("Marrowby"));
    return pixmap;
}

QPixmap envelopePicture(const QSize &size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(pixmap.rect()).adjusted(2.5, 4.5, -2.5, -3.5);
    painter.setPen(QPen(linkColour(), 1.2));
    painter.setBrush(Qt::white);
    painter.drawRect(body);
    QPainterPath flap;
    flap.moveTo(body.topLeft());
    flap.lineTo(body.center().x(), body.top() + body.height() * 0.6);
    flap.lineTo(body.topRight());
    painter.drawPath(flap);
    return pixmap;
}

} // namespace

LinkBar::LinkBar(QWidget *client, QGroupBox *panel) : QWidget(client), Frame3(panel)
{
    setObjectName(QStringLiteral("LinkBar"));
    setGeometry(twipsRect(RowLeft, RowTop, 12000 - RowLeft, RowHeight));

    lblURLLink.append(newLinkLabel(0));
    lblURLLink.at(0)->setText(QStringLiteral("Marrowby"));
    lblURLLinkDiv.append(newDivider(0));
    m_linkLefts.append(FirstLinkLeft);
    AddLinkLabel(0, lblURLLink.at(0)->text());

    Image11 = makeLabel(this, "Image11", QString(), QRect());
    placeInRow(Image11, 10080, 6000);
    Image11->resize(Platform::twipsSize(405, 330));
    Image11->setPixmap(envelopePicture(Image11->size()));
    Image11->setCursor(Qt::PointingHandCursor);
    Image11->installEventFilter(this);
    lblSendToFriend = makeLabel(this, "lblSendToFriend", QStringLiteral("Send to a Friend"), QRect());
    makeLink(lblSendToFriend, linkColour());
    placeInRow(lblSendToFriend, 10560, LinkTop);
    lblSendToFriend->installEventFilter(this);

    Image14 = makeLabel(client, "Image14", QString(), twipsRect(7440, 0, 4245, 705));
    Image14->setPixmap(bannerPicture(Image14->size()));
    Image14->setCursor(Qt::PointingHandCursor);
    Image14->installEventFilter(this);

    // The panel's controls beside the main window's text box, logo and link line.
    txtUsefullInfo = Frame3->findChild<QPlainTextEdit *>(QStringLiteral("txtUsefullInfo"));
    ImgLogo = Frame3->findChild<QLabel *>(QStringLiteral("ImgLogo"));
    lblLink = Frame3->findChild<QLabel *>(QStringLiteral("lblLink"));
    Frame3->setTitle(QString());
    Frame3->setAutoFillBackground(true); // it lies over the chart strip
    lblTitle = makeLabel(Frame3, "lblTitle", QStringLiteral("Title"), twipsRect(120, 240, 11295, 255));
    lblTitle->setFont(arialBold());
    lblTitle->setAlignment(Qt::AlignCenter);
    Label76 = makeLabel(Frame3, "Label76", QStringLiteral("Close"), twipsRect(120, 240, 0, 0));
    makeLink(Label76, PanelLinkColour);
    Label76->installEventFilter(this);
    txtUsefullInfo->setReadOnly(true);
    // The caret shows where the focus is, and the arrow keys read on through a long text.
    txtUsefullInfo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    txtUsefullInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette palette = txtUsefullInfo->palette();
    palette.setColor(QPalette::Base, Platform::toQColor(Platform::SystemButtonFace));
    txtUsefullInfo->setPalette(palette);
    ImgLogo->setScaledContents(true);
    ImgLogo->hide();
    lblLink->setTextFormat(Qt::PlainText);
    makeLink(lblLink, PanelLinkColour);
    lblLink->installEventFilter(this);
}

void LinkBar::placeInRow(QWidget *widget, double leftTwips, double topTwips)
{
    widget->move(twipsPoint(leftTwips, topTwips) - twipsPoint(RowLeft, RowTop));
}

QLabel *LinkBar::newLinkLabel(int index)
{
    QLabel *label = makeLabel(this, "lblURLLink", QString(), QRect());
    label->setProperty("Index", index);
    makeLink(label, linkColour());
    label->installEventFilter(this);
    return label;
}

QLabel *LinkBar::newDivider(int index)
{
    QLabel *label = makeDivider(this, "lblURLLinkDiv");
    label->setProperty("Index", index);
    return label;
}

void LinkBar::AddLinkLabel(int index, const QString &caption)
{
    if (index >= lblURLLink.size()) {
        // A new element takes the first one's design values, right of the previous link.
        lblURLLink.append(newLinkLabel(index));
        lblURLLinkDiv.append(newDivider(index));
        const QLabel *previous = lblURLLink.at(index - 1);
        m_linkLefts.append(m_linkLefts.at(index - 1) + Platform::pixelsToTwips(previous->width()) + LinkGap);
    }
    QLabel *link = lblURLLink.at(index);
    link->setText(caption);
    link->adjustSize();
    placeInRow(link, m_linkLefts.at(index), LinkTop);
    link->show();
    QLabel *divider = lblURLLinkDiv.at(index);
    placeInRow(divider, m_linkLefts.at(index) + Platform::pixelsToTwips(link->width()) + DividerGap, LinkTop);
    divider->show();
}

void LinkBar::LoadLinkList()
{
    LinkListPath = Platform::programFile(LinkListFileName);
    m_list = loadLinkListRecord(LinkListPath, Platform::programFolder(), &m_keepListFile);
    for (int i = 0; i < m_list.LinkCount; ++i)
        AddLinkLabel(i, m_list.LinkCaption.at(i));
    lblURLLink_Click(m_list.SelectedLink);
}

void LinkBar::WriteLinkList()
{
    // A file too long to read whole is the user's, not a list of ours: it keeps its bytes.
    if (!LinkListPath.isEmpty() && !m_keepListFile)
        ::WriteLinkList(LinkListPath, m_list);
}

void LinkBar::setLogoLayout(bool withLogo)
{
    const double left = withLogo ? TextLeftWithLogo : TextLeftWithoutLogo;
    const double width = withLogo ? TextWidthWithLogo : TextWidthWithoutLogo;
    txtUsefullInfo->setGeometry(twipsToPixels(left), txtUsefullInfo->y(), twipsToPixels(width),
                                txtUsefullInfo->height());
    ImgLogo->resize(ImgLogo->width(), txtUsefullInfo->height());
    ImgLogo->setVisible(withLogo);
}

void LinkBar::lblURLLink_Click(int index)
{
    // A stored selection outside the list shows the panel with what it held before, without
    // logo and without its link line.
    const bool inList = index >= 0 && index < m_list.LinkCount;
    if (inList) {
        lblTitle->setText(m_list.LinkCaption.at(index));
        lblLink->setText(MoreInformation + m_list.LinkAddress.at(index));
        lblLink->adjustSize();
        ShownLinkAddress = m_list.LinkAddress.at(index);
        txtUsefullInfo->setPlainText(m_list.LinkDescription.at(index));
    }
    Frame3->show();
    if (inList) {
        // A colour that is not a whole number leaves the background as it was.
        bool ok = false;
        const int colour = m_list.LinkBackColor.at(index).trimmed().toInt(&ok);
        if (ok) {
            QPalette palette = txtUsefullInfo->palette();
            palette.setColor(QPalette::Base, Platform::toQColor(Platform::RgbValue(colour)));
            txtUsefullInfo->setPalette(palette);
        }
    }
    ImgLogo->resize(ImgLogo->width(), txtUsefullInfo->height());

    bool withLogo = false;
    if (inList && !m_list.LinkLogoFile.at(index).isEmpty()) {
        // Only a picture inside the program folder; one that does not load shows no logo.
        const std::optional<QString> path = logoPicturePath(
            Platform::programFolder(), m_list.LinkLogoFolder.at(index), m_list.LinkLogoFile.at(index));
        QPixmap logo;
        if (path) {
            // Only a regular file: a pipe in the logo's place must not block the start-up.
            const Core::FileReadResult picture = readProgramFile(*path, MaxLogoFileSize);
            withLogo = picture && logo.loadFromData(picture.data);
        }
        if (withLogo)
            ImgLogo->setPixmap(logo);
    }
    setLogoLayout(withLogo);
    lblLink->setVisible(inList && m_list.LinkAddress.at(index).size() > 6);
}

void LinkBar::openWebAddress(const QString &address)
{
    // Only web addresses: a local path or another scheme from a list file opens nothing.
    if (const std::optional<QString> url = webAddressToOpen(address))
        Platform::shell().openDocument(window(), *url);
}

void LinkBar::lblLink_Click()
{
    openWebAddress(ShownLinkAddress);
}

void LinkBar::Image14_Click()
{
    Platform::shell().openDocument(window(), makerSiteAddress());
}

void LinkBar::mnuTAF_Click()
{
    Platform::shell().openDocument(window(), tellAFriendAddress());
}

bool LinkBar::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget || !isClick(event, widget))
        return false;
    if (widget == lblLink)
        lblLink_Click();
    else if (widget == Label76)
        Frame3->hide();
    else if (widget == Image14)
        Image14_Click();
    else if (widget == lblSendToFriend || widget == Image11)
        mnuTAF_Click();
    else if (const qsizetype index = lblURLLink.indexOf(qobject_cast<QLabel *>(widget)); index >= 0)
        lblURLLink_Click(int(index));
    return false;
}
