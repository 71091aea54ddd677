#include "Varnholt/tips/TipBrowser.h"

#include "Platform/Shell.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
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
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
}

void TipBrowser::Navigate(const QUrl &address)
{
    const quint64 load = ++m_loads;
    m_localPending = false;
    if (m_reply) {
        QNetworkReply *old = m_reply;
        m_reply = nullptr; // its finished signal no longer counts
        old->abort();
    }
    if (!address.isValid() || address.isLocalFile()) {
        m_localPending = true;
        QTimer::singleShot(0, this, [this, load, address] { localFinished(load, address); });
        return;
    }
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
}

void TipBrowser::clearPage()
{
    clear();
}

void TipBrowser::finished(QNetworkReply *reply)
{
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status >= 400) {
        emit NavigateError();
        return;
    }
    showPage(reply->readAll(), reply->header(QNetworkRequest::ContentTypeHeader).toString(), reply->url());
}

void TipBrowser::localFinished(quint64 load, const QUrl &address)
{
    if (load != m_loads || !m_localPending)
        return; // a later navigation replaced this one
    m_localPending = false;
    QFile file(address.toLocalFile());
    // A tip page is small; anything large is not one of ours.
    constexpr qint64 MaxPage = 1 << 20;
    if (address.isEmpty() || !file.open(QIODevice::ReadOnly) || file.size() > MaxPage) {
        emit NavigateError();
        return;
    }
    showPage(file.readAll(), QString(), address);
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
