#pragma once

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>

namespace Tips {

struct FetchedPage;

// The browser pane of the tips window: loads one page over http, or from a local file, and
// shows it. A page that arrives whole is a completed document; a network error, an HTTP
// status of 400 or more or a file that cannot be read is a failed navigation. Either is
// reported from the event loop, never from inside Navigate. Links in the page open in the
// desktop's browser. The network (the network module) is set up only for the first http page.
class TipBrowser : public QTextBrowser {
    Q_OBJECT
public:
    explicit TipBrowser(QWidget *parent = nullptr);
    ~TipBrowser() override;

    // Starts loading the address; a load still under way is dropped.
    void Navigate(const QUrl &address);
    // A navigation has been started and has neither completed nor failed.
    bool isLoading() const { return !m_load.isNull() || m_localPending; }
    // An empty document, without any navigation, so that it cannot fail.
    void clearPage();

signals:
    void DocumentComplete();
    void NavigateError();

private:
    void finished(QObject *load, const FetchedPage &page);
    void localFinished(quint64 load, const QUrl &address);
    void showPage(const QByteArray &body, const QString &contentType, const QUrl &address);
    void openLink(const QUrl &link);

    QPointer<QObject> m_load; // the http load under way
    bool m_localPending = false;
    quint64 m_loads = 0; // numbers the navigations, so a dropped local load reports nothing
};

} // namespace Tips
