/*
 * Loads the network module from a shared library and remembers the outcome for the last path
 * tried. Each call rebuilds the path from the chosen folder, or from the program's folder when
 * none is chosen. An unchanged path returns the remembered module even when it is nullptr, so a
 * failed load is not retried until the path changes.
 */
#include "Varnholt/tips/Network.h"

#include <QCoreApplication>
#include <QLibrary>

namespace Tips {

namespace {

QString chosenFolder;

struct Loaded {
    QString file;
    NetworkModule *module = nullptr;
};

} // namespace

QString networkModuleFileName()
{
    return QStringLiteral("VarnholtNetwork.so");
}

void setNetworkModuleFolder(const QString &folder)
{
    chosenFolder = folder;
}

NetworkModule *networkModule()
{
    static Loaded loaded;
    const QString folder = chosenFolder.isEmpty() ? QCoreApplication::applicationDirPath() : chosenFolder;
    const QString file = folder + u'/' + networkModuleFileName();
    if (file == loaded.file)
        return loaded.module;
    loaded = Loaded{file};
    // Never unloaded: objects it makes live as long as their owners.
    QLibrary library(file);
    if (library.load()) {
        if (const auto entry = reinterpret_cast<NetworkModuleEntry>(library.resolve(NetworkModuleEntryName)))
            loaded.module = entry();
    }
    return loaded.module;
}

} // namespace Tips
