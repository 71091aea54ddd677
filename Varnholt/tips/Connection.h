#pragma once

#include <QString>
#include <QStringList>

namespace Tips {

// What the tips window asks of the computer's connection: whether it is online and how,
// the dial-up entries, dialling and hanging up. Tests install a double.
class Connection {
public:
    virtual ~Connection() = default;
    // The system reports an internet connection.
    virtual bool isOnline() = 0;
    // The connection is made through a local network (cable or wireless LAN).
    virtual bool isLanConnection() = 0;
    // Dial-up (point-to-point) connections that are up.
    virtual int activeDialUpCount() = 0;
    // Names of the dial-up entries, in the system's order; empty where there are none or
    // they cannot be read.
    virtual QStringList dialUpEntries() = 0;
    // Dials the named entry without asking; the result is not looked at.
    virtual void dial(const QString &entryName) = 0;
    // Dials the automatic entry; false when nothing was dialled.
    virtual bool autodial() = 0;
    // Ends the dial-up connections the program may have made.
    virtual void hangUp() = 0;
};

// The connection in use: the system's unless a test installed a double.
Connection &connection();
// Installs a double (not owned); nullptr restores the system's.
void setConnection(Connection *replacement);

// The system's connection, from the network module (see Network.h) loaded on the first call;
// without the module, offline with no dial-up entries.
class SystemConnection : public Connection {
public:
    bool isOnline() override;
    bool isLanConnection() override;
    int activeDialUpCount() override;
    QStringList dialUpEntries() override;
    void dial(const QString &entryName) override;
    bool autodial() override;
    void hangUp() override;
};

} // namespace Tips
