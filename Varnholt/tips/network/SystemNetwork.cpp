// The tips window's network module: the system's connection checks and the page loads, built
// apart from the program so that the network libraries load only when a tip needs them.

#include "Varnholt/tips/Network.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QVariantMap>

namespace Tips {

namespace {

// The D-Bus names for NetworkManager on the system bus: the service, its manager object and
// interface, the settings object that lists stored connections, the interface of one stored
// connection, the interface of an active connection, and the standard properties interface.
const QString NmService = QStringLiteral("org.freedesktop.NetworkManager");
const QString NmPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString NmInterface = QStringLiteral("org.freedesktop.NetworkManager");
const QString NmSettingsPath = QStringLiteral("/org/freedesktop/NetworkManager/Settings");
const QString NmSettingsInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings");
const QString NmConnectionInterface = QStringLiteral("org.freedesktop.NetworkManager.Settings.Connection");
const QString NmActiveInterface = QStringLiteral("org.freedesktop.NetworkManager.Connection.Active");
const QString PropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");

// Loads Qt's default network information backend on the first call and returns the instance. The
// result can still be null when no backend loads, and both callers check for that before using it.
QNetworkInformation *networkInformation()
{
    if (!QNetworkInformation::instance())
        QNetworkInformation::loadDefaultBackend();
    return QNetworkInformation::instance();
}

// An interface counts only when it is both up and running and is not loopback. A machine with only
// the loopback device therefore reads as offline in the fallback checks.
bool isUp(const QNetworkInterface &interface)
{
    const auto flags = interface.flags();
    return flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
           !flags.testFlag(QNetworkInterface::IsLoopBack);
}

// NetworkManager counts as running only when the system bus is connected and the service name is
// registered on it. The entry list and hang-up check this before making any other call.
bool nmRuns()
{
    const QDBusConnection bus = QDBusConnection::systemBus();
    return bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(NmService).value();
}

// A dial-up entry of NetworkManager: a modem (GSM, CDMA) or PPPoE connection.
struct DialUpEntry {
    // The D-Bus object path of the stored connection, which nmActivate passes to
    // ActivateConnection.
    QString path;
    // The connection's "id" setting: the name shown in the entry list and the name that dial
    // matches.
    QString name;
    // True when the settings omit "autoconnect", the same default the read below applies.
    bool autoconnect = true;
};

// Lists the stored connections whose "connection" group has type gsm, cdma or pppoe, in the order
// ListConnections returns them. The list is empty when NetworkManager does not run or the listing
// fails. A connection whose GetSettings call fails or returns no arguments is skipped, and the
// remaining connections are still read.
QList<DialUpEntry> nmDialUpEntries()
{
    QList<DialUpEntry> entries;
    if (!nmRuns())
        return entries;
    QDBusInterface settings(NmService, NmSettingsPath, NmSettingsInterface, QDBusConnection::systemBus());
    const QDBusReply<QList<QDBusObjectPath>> paths = settings.call(QStringLiteral("ListConnections"));
    if (!paths.isValid())
        return entries;
    for (const QDBusObjectPath &path : paths.value()) {
        QDBusInterface connection(NmService, path.path(), NmConnectionInterface,
                                  QDBusConnection::systemBus());
        const QDBusMessage reply = connection.call(QStringLiteral("GetSettings"));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            continue;
        // a{sa{sv}}: read the "connection" group only.
        const QDBusArgument argument = reply.arguments().first().value<QDBusArgument>();
        // The whole a{sa{sv}} map is demarshalled and only the "connection" group is read. A
        // missing group gives an empty map, whose empty type matches none of the three kinds, so
        // that connection is skipped.
        QMap<QString, QVariantMap> groups;
        argument >> groups;
        const QVariantMap group = groups.value(QStringLiteral("connection"));
        const QString type = group.value(QStringLiteral("type")).toString();
        if (type != QLatin1String("gsm") && type != QLatin1String("cdma") && type != QLatin1String("pppoe"))
            continue;
        DialUpEntry entry;
        entry.path = path.path();
        entry.name = group.value(QStringLiteral("id")).toString();
        entry.autoconnect = group.value(QStringLiteral("autoconnect"), true).toBool();
        entries.append(entry);
    }
    return entries;
}

// Asks NetworkManager to activate the stored connection, passing "/" for both the device and the
// specific object. It returns true when a normal reply came back, which means the request was
// accepted. It does not mean the link is up.
bool nmActivate(const QString &connectionPath)
{
    QDBusInterface manager(NmService, NmPath, NmInterface, QDBusConnection::systemBus());
    const QDBusMessage reply = manager.call(QStringLiteral("ActivateConnection"),
                                            QVariant::fromValue(QDBusObjectPath(connectionPath)),
                                            QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))),
                                            QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))));
    return reply.type() == QDBusMessage::ReplyMessage;
}

// Online state and medium from Qt's network information (or the network interfaces where it
// has no backend), dial-up entries, dialling and hang-up through NetworkManager's modem and
// PPPoE connections where NetworkManager runs.
class LinuxConnection final : public Connection {
public:
    bool isOnline() override;
    bool isLanConnection() override;
    int activeDialUpCount() override;
    QStringList dialUpEntries() override;
    void dial(const QString &entryName) override;
    bool autodial() override;
    void hangUp() override;
};

// Uses Qt's reachability when the backend supports it and knows the state. Only Online counts, so
// Local or Site reachability reads as offline. Without a usable backend, it falls back to whether
// any non-loopback interface is up and running.
bool LinuxConnection::isOnline()
{
    if (QNetworkInformation *info = networkInformation();
        info && info->supports(QNetworkInformation::Feature::Reachability) &&
        info->reachability() != QNetworkInformation::Reachability::Unknown)
        return info->reachability() == QNetworkInformation::Reachability::Online;
    const auto interfaces = QNetworkInterface::allInterfaces();
    return std::any_of(interfaces.begin(), interfaces.end(), isUp);
}

// When the backend knows the transport medium, it decides: Ethernet or WiFi counts as LAN and any
// other known medium does not. Otherwise the answer is whether any Ethernet or Wifi interface is
// up and running.
bool LinuxConnection::isLanConnection()
{
    if (QNetworkInformation *info = networkInformation();
        info && info->supports(QNetworkInformation::Feature::TransportMedium) &&
        info->transportMedium() != QNetworkInformation::TransportMedium::Unknown) {
        const auto medium = info->transportMedium();
        return medium == QNetworkInformation::TransportMedium::Ethernet ||
               medium == QNetworkInformation::TransportMedium::WiFi;
    }
    const auto interfaces = QNetworkInterface::allInterfaces();
    return std::any_of(interfaces.begin(), interfaces.end(), [](const QNetworkInterface &interface) {
        return isUp(interface) && (interface.type() == QNetworkInterface::Ethernet ||
                                   interface.type() == QNetworkInterface::Wifi);
    });
}

// Counts the PPP interfaces that are up and running. This check reads the interfaces directly and
// does not use NetworkManager, so it also works where NetworkManager does not run.
int LinuxConnection::activeDialUpCount()
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    return int(std::count_if(interfaces.begin(), interfaces.end(), [](const QNetworkInterface &interface) {
        return isUp(interface) && interface.type() == QNetworkInterface::Ppp;
    }));
}

// The names come in entry order; two connections with the same id both appear.
QStringList LinuxConnection::dialUpEntries()
{
    QStringList names;
    for (const DialUpEntry &entry : nmDialUpEntries())
        names.append(entry.name);
    return names;
}

// Activates the first entry whose name matches exactly, and ignores the result. An unknown name,
// or no NetworkManager, does nothing.
void LinuxConnection::dial(const QString &entryName)
{
    for (const DialUpEntry &entry : nmDialUpEntries()) {
        if (entry.name == entryName) {
            nmActivate(entry.path);
            return;
        }
    }
}

// Activates the first entry with autoconnect set, counting a missing setting as set. It returns
// whether NetworkManager accepted that one request, and false when no entry qualifies. When the
// first activation is refused, later entries are not tried.
bool LinuxConnection::autodial()
{
    for (const DialUpEntry &entry : nmDialUpEntries()) {
        if (entry.autoconnect)
            return nmActivate(entry.path);
    }
    return false;
}

// Deactivates each active connection of type gsm, cdma or pppoe and leaves every other connection
// up. The replies are not checked.
void LinuxConnection::hangUp()
{
    if (!nmRuns())
        return;
    QDBusInterface manager(NmService, NmPath, NmInterface, QDBusConnection::systemBus());
    const QVariant active = manager.property("ActiveConnections");
    const auto paths = qdbus_cast<QList<QDBusObjectPath>>(active);
    for (const QDBusObjectPath &path : paths) {
        QDBusInterface connection(NmService, path.path(), NmActiveInterface, QDBusConnection::systemBus());
        const QString type = connection.property("Type").toString();
        if (type == QLatin1String("gsm") || type == QLatin1String("cdma") || type == QLatin1String("pppoe"))
            manager.call(QStringLiteral("DeactivateConnection"), QVariant::fromValue(path));
    }
}

// The module object handed to the program. It joins the connection checks above with page fetches
// made through Qt's network access.
class SystemNetwork final : public NetworkModule {
public:
    Connection &systemConnection() override { return m_connection; }

    // Starts a GET of `address` and returns the reply as the load's handle; `done` receives that
    // same reply when it finishes. The access manager is a direct child of `owner`: the first
    // fetch creates it and later fetches reuse it. The finished connection is bound to `owner`, so
    // no callback runs once the owner is destroyed.
    QObject *fetch(QObject *owner, const QUrl &address,
                   std::function<void(QObject *load, const FetchedPage &page)> done) override
    {
        // One manager per owner, made with its first page.
        auto *manager = owner->findChild<QNetworkAccessManager *>(QString(), Qt::FindDirectChildrenOnly);
        if (!manager)
            manager = new QNetworkAccessManager(owner);
        QNetworkRequest request(address);
        // Redirects are followed, except one from https to http.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *reply = manager->get(request);
        QObject::connect(reply, &QNetworkReply::finished, owner, [reply, done = std::move(done)] {
            // deleteLater keeps the reply readable here and inside `done`, and frees it once
            // control is back in the event loop.
            reply->deleteLater();
            FetchedPage page;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            // An HTTP status of 400 or above fails even when the transfer succeeded, so a 404 with
            // a body gives a page with only `failed` set. A reply without an HTTP status reads as
            // 0 and passes.
            page.failed = reply->error() != QNetworkReply::NoError || status >= 400;
            if (!page.failed) {
                page.body = reply->readAll();
                page.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toString();
                // The final URL, after any redirects that were followed.
                page.address = reply->url();
            }
            done(reply, page);
        });
        return reply;
    }

private:
    LinuxConnection m_connection;
};

} // namespace

} // namespace Tips

// Exported with C linkage so it can be resolved by name once the library is loaded. The
// function-local static is built on the first call, and every later call returns that same module.
extern "C" Q_DECL_EXPORT Tips::NetworkModule *varnholtNetworkModule()
{
    static Tips::SystemNetwork module;
    return &module;
}
