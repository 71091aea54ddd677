#include "Varnholt/tips/TipBrowser.h"

#include "Core/FileAccess.h"
#include "Platform/Shell.h"
#include "Varnholt/tips/Network.h"

#include <QStringDecoder>
#include <QTimer>

namespace Tips {

TipBrowser::TipBrowser(QWidget *parent) : QTextBrowser(parent)
{
    // Links leave the pane: the tip stays, the desktop's browser opens the address.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &TipBrowser::openLink);
}

TipBrowser::~TipBrowser()
{
    // A page still loading reports nothing to a window that is going away.
    if (m_load) {
        m_load->disconnect(this);
        QMetaObject::invokeMethod(m_load, "abort");
    }
}

void TipBrowser::Navigate(const QUrl &address)
{
    const quint64 load = ++m_loads;
    m_localPending = false;
    if (m_load) {
        QObject *old = m_load;
        m_load = nullptr; // its finish no longer counts
        QMetaObject::invokeMethod(old, "abort");
    }
    NetworkModule *network = address.isValid() && !address.isLocalFile() ? networkModule() : nullptr;
    if (!network) {
        // A file, or a page that cannot be fetched without the network module.
        m_localPending = true;
        QTimer::singleShot(0, this, [this, load, address] { localFinished(load, address); });
        return;
    }
    m_load = network->fetch(this, address,
                            [this](QObject *load, const FetchedPage &page) { finished(load, page); });
}

void TipBrowser::clearPage()
{
    clear();
}

void TipBrowser::finished(QObject *load, const FetchedPage &page)
{
    if (load != m_load)
        return;
    m_load = nullptr;
    if (page.failed) {
        emit NavigateError();
        return;
    }
    showPage(page.body, page.contentType, page.address);
}

void TipBrowser::localFinished(quint64 load, const QUrl &address)
{
    if (load != m_loads || !m_localPending)
        return; // a later navigation replaced this one
    m_localPending = false;
    // A tip page is small; anything large is not one of ours. A pipe in its place is never
    // waited for.
    constexpr qint64 MaxPage = 1 << 20;
    const Core::FileReadResult read = Core::readRegularFile(
        address.toLocalFile(), MaxPage, Core::OverLimit::Refuse, Core::Links::FollowToRegular);
    if (address.isEmpty() || !read.ok()) {
        emit NavigateError();
        return;
    }
    showPage(read.data, QString(), address);
}

void TipBrowser::showPage(const QByteArray &body, const QString &contentType, const QUrl &address)
{
    setSource(QUrl()); // relative links resolve against the page's address
    document()->setBaseUrl(address);
    if (contentType.startsWith(QLatin1String("text/plain")))
        setPlainText(QString::fromUtf8(body));
    else
        setHtml(QStringDecoder::decoderForHtml(body).decode(body));
    emit DocumentComplete();
}

void TipBrowser::openLink(const QUrl &link)
{
    const QUrl absolute = document()->baseUrl().resolved(link);
    if (absolute.scheme() == QLatin1String("http") || absolute.scheme() == QLatin1String("https"))
        Platform::shell().openDocument(window(), absolute.toString());
}

} // namespace Tips
