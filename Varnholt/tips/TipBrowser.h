#pragma once

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace Tips {

// The browser pane of the tips window: loads one page over http and shows it. A page that
// arrives whole is a completed document; a network error or an HTTP status of 400 or more
// is a failed navigation. Links in the page open in the desktop's browser.
class TipBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit TipBrowser(QWidget *parent = nullptr);
    ~TipBrowser() override;

    // Starts loading the address; a load still under way is dropped.
    void Navigate(const QUrl &address);
    // A navigation has been started and has neither completed nor failed.
    bool isLoading() const { return !m_reply.isNull(); }
    // An empty document, without any navigation, so that it cannot fail.
    void clearPage();

signals:
    void DocumentComplete();
    void NavigateError();

private:
    void finished(QNetworkReply *reply);
    void openLink(const QUrl &link);

    QNetworkAccessManager *m_network;
    QPointer<QNetworkReply> m_reply;
};

} // namespace Tips
