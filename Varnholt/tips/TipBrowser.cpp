#include "Varnholt/tips/TipBrowser.h"

#include "Platform/Shell.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

namespace Tips {

TipBrowser::TipBrowser(QWidget *parent) : QTextBrowser(parent), m_network(new QNetworkAccessManager(this))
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
    if (m_reply) {
        QNetworkReply *old = m_reply;
        m_reply = nullptr; // its finished signal no longer counts
        old->abort();
    }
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
    const QByteArray body = reply->readAll();
    const QString contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
    setSource(QUrl()); // relative links resolve against the page's address
    document()->setBaseUrl(reply->url());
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
