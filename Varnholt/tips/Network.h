#pragma once

#include "Varnholt/tips/Connection.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace Tips {

// A page loaded over http; failed on a network error or an HTTP status of 400 or more.
struct FetchedPage {
    bool failed = false;
    QByteArray body;
    QString contentType;
    QUrl address;
};

// The tips window's network side: the system's connection checks and the page loads. It
// lives in a module of its own beside the programs, loaded the first time the window needs
// it, so a start that shows no tip from a server never loads the network libraries.
class NetworkModule {
public:
    virtual ~NetworkModule() = default;
    virtual Connection &systemConnection() = 0;
    // Starts loading the page for owner; done is called once from the event loop, with the
    // returned load, unless owner has gone or has been disconnected from the load first.
    // The load is dropped by invoking its "abort" slot.
    virtual QObject *fetch(QObject *owner, const QUrl &address,
                           std::function<void(QObject *load, const FetchedPage &page)> done) = 0;
};

// The module, loaded on first use from its folder; nullptr where it cannot be loaded.
NetworkModule *networkModule();
// Where the module is loaded from: the program's own folder unless set (tests).
void setNetworkModuleFolder(const QString &folder);
// The module's file name beside the programs.
QString networkModuleFileName();

// The module's one exported function.
using NetworkModuleEntry = NetworkModule *(*)();
inline constexpr char NetworkModuleEntryName[] = "varnholtNetworkModule";

} // namespace Tips
