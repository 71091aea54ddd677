#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace Installer {

enum class RegistryRoot { LocalMachine, CurrentUser };
QString registryRootName(RegistryRoot root); // "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER"

// Result codes of the registry operations, as the registry numbers them.
inline constexpr long RegistrySuccess = 0;
inline constexpr long RegistryNotFound = 2;
inline constexpr long RegistryAccessDenied = 5;

// Keys holding string values. A key's name is opaque text: "\" and ".." in it mean
// nothing, so one key never reaches another.
class RegistryStore {
public:
    virtual ~RegistryStore() = default;
    // Creates the key when missing and sets the value.
    virtual long setString(RegistryRoot root, const QString &key, const QString &name,
                           const QString &value) = 0;
    // Creates the key when missing and sets the values (name, text) together: a store that
    // can writes them in one change, so a reader sees all or none. The first failure's code.
    virtual long setStrings(RegistryRoot root, const QString &key,
                            const QList<std::pair<QString, QString>> &values);
    // Deletes exactly that key with its values.
    virtual long deleteKey(RegistryRoot root, const QString &key) = 0;
    virtual std::optional<QString> string(RegistryRoot root, const QString &key,
                                          const QString &name) const = 0;
    virtual QStringList keys(RegistryRoot root) const = 0;
};

// The registry as one JSON file, {"HKEY_LOCAL_MACHINE": {"<key>": {"<name>": "<text>"}}},
// replaced atomically on every change under a lock file, so a reader never sees half a
// file and two programs never lose each other's changes. A file that exists but cannot be
// read as such is never overwritten: changes are refused, as they are where the file holds
// something other than an object under a root's name or a key's name.
class FileRegistryStore : public RegistryStore {
public:
    explicit FileRegistryStore(QString file) : m_file(std::move(file)) {}

    long setString(RegistryRoot root, const QString &key, const QString &name, const QString &value) override;
    long setStrings(RegistryRoot root, const QString &key,
                    const QList<std::pair<QString, QString>> &values) override;
    long deleteKey(RegistryRoot root, const QString &key) override;
    std::optional<QString> string(RegistryRoot root, const QString &key, const QString &name) const override;
    QStringList keys(RegistryRoot root) const override;

    QString file() const { return m_file; }

private:
    QString m_file;
};

} // namespace Installer
