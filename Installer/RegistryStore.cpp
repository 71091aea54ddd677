#include "Installer/RegistryStore.h"

#include "Core/FileAccess.h"
#include "Installer/FileLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <functional>

namespace Installer {

namespace {

// Far above what the entries of every install on a machine take.
constexpr qint64 MaxStoreSize = qint64(64) << 20;

// The whole store, or nullopt when the file exists but is not a store (a pipe or a folder in
// its place, one larger than a store grows, one that cannot be read).
std::optional<QJsonObject> loadStore(const QString &path)
{
    const Core::FileReadResult read =
        Core::readRegularFile(path, MaxStoreSize, Core::OverLimit::Refuse, Core::Links::FollowToRegular);
    if (read.error == Core::FileError::Missing)
        return QJsonObject();
    if (!read.ok())
        return std::nullopt;
    const QByteArray &bytes = read.data;
    if (bytes.trimmed().isEmpty())
        return QJsonObject();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

// The hive of a root; nullopt when the store holds something else under its name, which is
// not ours to replace.
std::optional<QJsonObject> hiveOf(const QJsonObject &store, RegistryRoot root)
{
    const QJsonValue hive = store.value(registryRootName(root));
    if (hive.isUndefined())
        return QJsonObject();
    if (!hive.isObject())
        return std::nullopt;
    return hive.toObject();
}

// Loads, changes and writes back the store under its lock. Only a change that adds makes
// the store's folder: a deletion where there is no folder has nothing to delete, and makes
// none (an uninstall run again must not bring back a folder it removed).
long changeStore(const QString &path, const std::function<long(QJsonObject &)> &change, bool adds)
{
    if (path.isEmpty())
        return RegistryAccessDenied;
    const QString folder = QFileInfo(path).absolutePath();
    if (!adds && !QFileInfo(folder).isDir())
        return RegistryNotFound;
    QDir().mkpath(folder);
    FileLock lock(path + ".lock");
    if (!lock.tryLock(10000))
        return RegistryAccessDenied;
    std::optional<QJsonObject> store = loadStore(path);
    if (!store)
        return RegistryAccessDenied;
    const long result = change(*store);
    if (result != RegistrySuccess)
        return result;
    // A store that holds no key any more is removed: uninstalling the last program leaves
    // no trace of the installer.
    bool holdsKeys = false;
    for (const QJsonValue &hive : *store)
        holdsKeys = holdsKeys || !hive.toObject().isEmpty();
    if (!holdsKeys)
        return QFile::remove(path) ? RegistrySuccess : RegistryAccessDenied;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return RegistryAccessDenied;
    file.write(QJsonDocument(*store).toJson(QJsonDocument::Indented));
    return file.commit() ? RegistrySuccess : RegistryAccessDenied;
}

} // namespace

QString registryRootName(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                              : QStringLiteral("HKEY_CURRENT_USER");
}

long RegistryStore::setStrings(RegistryRoot root, const QString &key,
                               const QList<std::pair<QString, QString>> &values)
{
    for (const auto &[name, value] : values) {
        if (const long result = setString(root, key, name, value); result != RegistrySuccess)
            return result;
    }
    return RegistrySuccess;
}

long FileRegistryStore::setString(RegistryRoot root, const QString &key, const QString &name,
                                  const QString &value)
{
    return setStrings(root, key, {{name, value}});
}

// One load and one replace of the file for all the values: every replace waits for the disk.
long FileRegistryStore::setStrings(RegistryRoot root, const QString &key,
                                   const QList<std::pair<QString, QString>> &values)
{
    return changeStore(
        m_file,
        [&](QJsonObject &store) {
            std::optional<QJsonObject> found = hiveOf(store, root);
            if (!found || (found->contains(key) && !found->value(key).isObject()))
                return RegistryAccessDenied;
            QJsonObject hive = *found;
            QJsonObject entries = hive.value(key).toObject();
            for (const auto &[name, value] : values)
                entries.insert(name, value);
            hive.insert(key, entries);
            store.insert(registryRootName(root), hive);
            return RegistrySuccess;
        },
        true);
}

long FileRegistryStore::deleteKey(RegistryRoot root, const QString &key)
{
    return changeStore(
        m_file,
        [&](QJsonObject &store) {
            std::optional<QJsonObject> found = hiveOf(store, root);
            if (!found)
                return RegistryAccessDenied;
            QJsonObject hive = *found;
            if (!hive.contains(key))
                return RegistryNotFound;
            hive.remove(key);
            store.insert(registryRootName(root), hive);
            return RegistrySuccess;
        },
        false);
}

std::optional<QString> FileRegistryStore::string(RegistryRoot root, const QString &key,
                                                 const QString &name) const
{
    const std::optional<QJsonObject> store = loadStore(m_file);
    if (!store)
        return std::nullopt;
    const QJsonValue value =
        store->value(registryRootName(root)).toObject().value(key).toObject().value(name);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

QStringList FileRegistryStore::keys(RegistryRoot root) const
{
    const std::optional<QJsonObject> store = loadStore(m_file);
    return store ? store->value(registryRootName(root)).toObject().keys() : QStringList();
}

} // namespace Installer
