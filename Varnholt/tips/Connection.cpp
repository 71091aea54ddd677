/*
 * Hands out the connection the tips window uses, and implements SystemConnection by forwarding
 * each call to the network module's own connection. The module is looked up again on every call.
 * When the module cannot be loaded, isLanConnection and autodial also answer false, and dial and
 * hangUp do nothing.
 */
#include "Varnholt/tips/Connection.h"

#include "Varnholt/tips/Network.h"

namespace Tips {

namespace {
Connection *installed = nullptr;
}

Connection &connection()
{
    // Built on the first call and kept for the program's life; an installed double is preferred
    // over it but never destroys it.
    static SystemConnection system;
    return installed ? *installed : system;
}

void setConnection(Connection *replacement)
{
    installed = replacement;
}

// Without the network module the computer counts as offline with no dial-up entries.

bool SystemConnection::isOnline()
{
    NetworkModule *module = networkModule();
    return module && module->systemConnection().isOnline();
}

bool SystemConnection::isLanConnection()
{
    NetworkModule *module = networkModule();
    return module && module->systemConnection().isLanConnection();
}

int SystemConnection::activeDialUpCount()
{
    NetworkModule *module = networkModule();
    return module ? module->systemConnection().activeDialUpCount() : 0;
}

QStringList SystemConnection::dialUpEntries()
{
    NetworkModule *module = networkModule();
    return module ? module->systemConnection().dialUpEntries() : QStringList();
}

void SystemConnection::dial(const QString &entryName)
{
    if (NetworkModule *module = networkModule())
        module->systemConnection().dial(entryName);
}

bool SystemConnection::autodial()
{
    NetworkModule *module = networkModule();
    return module && module->systemConnection().autodial();
}

void SystemConnection::hangUp()
{
    if (NetworkModule *module = networkModule())
        module->systemConnection().hangUp();
}

} // namespace Tips
