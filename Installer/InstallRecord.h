#pragma once

#include "Installer/SystemLayout.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

namespace Installer {

// What the installs into one install folder made, kept by the installer in its own store
// (one journal per install folder, never in the install folder, where a package or a user
// could write it). The uninstaller removes outside its own folder only what this record
// backs, so a log alone can never name a user's files. Entries are added before the
// operation they stand for (an install that is stopped leaves nothing it made unrecorded)
// and dropped again when the operation did not happen or the thing has been removed.
class InstallRecord {
public:
    // Written: a file name pattern ('*', '?') of the files the installed programs write
    // beside themselves in one folder of the install.
    enum class Kind { Folder, File, Written };

    // No record: backs nothing and records nothing.
    InstallRecord() = default;
    // The record of the install folder in the layout's store, read as it is now.
    InstallRecord(const SystemLayout &layout, const QString &installFolder);

    bool isValid() const { return !m_file.isEmpty(); }
    // Whether the record was there to be read: an install that kept one (older installs
    // did not).
    bool wasFound() const { return m_found; }
    QString file() const { return m_file; }

    // Whether an install into this folder made the folder or file (and it was not removed).
    bool contains(Kind kind, const QString &path) const;
    // What the record holds of one kind, in no particular order.
    QStringList entries(Kind kind) const { return isValid() ? set(kind).values() : QStringList(); }
    // Whether an earlier run made it; true once per path, so a rerun logs it once.
    bool takeEarlier(Kind kind, const QString &path);

    bool add(Kind kind, const QString &path);
    bool drop(Kind kind, const QString &path);
    // Removes the whole record.
    bool erase();
    // Removes the whole record after a completed uninstall, together with the folders on the
    // way to it that the install made for it and that hold nothing else (~/.local in an
    // account that had none): the outermost such folder is renamed aside and removed there,
    // so a stop at any point leaves either the record or only a folder of a fixed name that
    // the next run removes.
    bool eraseWithItsFolders();
    // Lets go of the journal's file until the next entry (which opens it again).
    void close() { m_journal.close(); }

    // The folder as the record names it: the nearest existing level resolved to its real
    // path, the rest as written, so the installer and the uninstaller agree however the
    // folder was reached.
    static QString keyOf(const QString &folder);

private:
    // The journal stays open between entries (an open and a close per entry cost more than
    // the copy it records); a copy of the record opens its own.
    class Journal {
    public:
        Journal() = default;
        Journal(const Journal &) {}
        Journal &operator=(const Journal &other)
        {
            if (this != &other)
                close();
            return *this;
        }
        Journal(Journal &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
        Journal &operator=(Journal &&other) noexcept
        {
            if (this != &other) {
                close();
                m_fd = std::exchange(other.m_fd, -1);
            }
            return *this;
        }
        ~Journal() { close(); }
        // The file open for appending, or -1; opened again when it was removed meanwhile.
        // `made`: the folders on the way to a new file that were made for it (already in
        // the file).
        int open(const QString &file, bool *empty, QStringList *made);
        void close();

    private:
        int m_fd = -1;
    };

    bool append(char op, Kind kind, const QString &path);
    QSet<QString> &set(Kind kind) { return m_sets[int(kind)]; }
    const QSet<QString> &set(Kind kind) const { return m_sets[int(kind)]; }

    QString m_file;
    QString m_home; // the layout's home: the leftovers of its record's folders lie below it
    Journal m_journal;
    bool m_found = false;
    QSet<QString> m_sets[3];
    QSet<QString> m_earlier[3];
};

} // namespace Installer
