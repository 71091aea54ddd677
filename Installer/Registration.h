#pragma once

#include <QString>
#include <QStringList>

namespace Installer {

// Component registration in place of regsvr32: a ledger of registered paths. No program
// is started.
class ComponentRegistrar {
public:
    virtual ~ComponentRegistrar() = default;
    virtual bool registerComponent(const QString &path) = 0;
    virtual bool unregisterComponent(const QString &path) = 0;
};

// The ledger file: one absolute path per line (UTF-8, LF), each path at most once, in the
// order first registered; replaced atomically under a lock file. A path that is not
// absolute or holds a line break is refused.
class LedgerRegistrar : public ComponentRegistrar {
public:
    explicit LedgerRegistrar(QString file) : m_file(std::move(file)) {}

    bool registerComponent(const QString &path) override;
    bool unregisterComponent(const QString &path) override;
    QStringList registered() const;

private:
    bool change(const QString &path, bool add);

    QString m_file;
};

} // namespace Installer
