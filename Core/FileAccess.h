#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <chrono>
#include <optional>

// Whole-file access for the small files the programs keep beside themselves. Readers take
// only regular files (never a pipe, device or folder, so nothing can block; a link only where
// the caller allows it, so nothing leads elsewhere unasked); writers replace a file through a
// temporary file in the same folder, so a link at the destination is replaced and its target
// keeps its bytes. A path holding a control character is refused before the file system sees
// it: the system would cut the text at a NUL, and a check on the whole text would then have
// judged another path.

namespace Core {

enum class FileError {
    None,
    BadPath,        // empty, a control character, or text the file system cannot name
    Missing,        // nothing at the path
    NotRegularFile, // a link, pipe, device, socket or folder
    TooBig,         // larger than the reader's limit
    CannotOpen,     // no access, or another failure to open
    CannotRead,     // a read failed part-way
    ReadOnly,       // the file is marked read-only (no owner write bit) or not ours to write
    CannotWrite,    // the new contents could not be written
    CannotReplace,  // written, but the rename into place failed
};

// The outcome of a file operation: no error, or the error and the system's error number.
struct FileStatus {
    FileError error = FileError::None;
    int systemError = 0; // errno where the system reported one

    bool ok() const { return error == FileError::None; }
    explicit operator bool() const { return ok(); }
    // A short English reason, for logs and test failures.
    QString text() const;
};

struct FileReadResult : FileStatus {
    QByteArray data;  // the bytes read; empty unless ok()
    bool cut = false; // ReadPrefix only: the file holds more than `data`
};

// What a reader does with a file larger than its limit.
enum class OverLimit {
    Refuse,     // TooBig, no data
    ReadPrefix, // the first `limit` bytes, `cut` set
};

// What a reader does with a symbolic link at the path.
enum class Links {
    Refuse,          // NotRegularFile: never followed
    FollowToRegular, // read through it when it leads to a regular file (anything else as
                     // if it stood at the path: a pipe or folder is NotRegularFile)
};

// Whether a text holds a control character (C0, DEL or C1): no path or address does.
bool hasControlCharacter(QStringView text);

// Whether a path may be handed to the file system: not empty, no control character (C0,
// DEL, C1), and the file system's encoding of it reads back as the same text.
bool isSafePath(const QString &path);

// Reads the whole file at `path` when it is a regular file (a symbolic link only as
// `links` says). Never blocks on a pipe or device: they are refused before they are opened,
// and the file is opened without blocking and checked again once open. A followed link that
// leads nowhere is Missing.
FileReadResult readRegularFile(const QString &path, qint64 limit, OverLimit overLimit = OverLimit::Refuse,
                               Links links = Links::Refuse);

// Creates an empty file where nothing is, not even a dangling link. An existing entry of
// any kind is left alone (CannotOpen, EEXIST).
FileStatus createEmptyFile(const QString &path);

// Whether a replace waits for the disk before its rename. Either way a reader sees the old
// file or the whole new one, never a part.
enum class Durability {
    Synced,   // a power cut leaves the old file or the whole new one
    Unsynced, // no disk wait; a power cut soon after may leave the new file short
};

struct ReplaceOptions {
    Durability durability = Durability::Synced;
    // Set on the new file before it takes the path (exactly, the user's mask aside); none:
    // an existing file's permissions, or the mask's for a new file.
    std::optional<unsigned> permissions;
    // Where the folder takes no new file, write an existing file in place (not atomic).
    bool writeInPlace = true;
};

// Replaces the file at `path` with `data`: written to "<path>.XXXXXX" in the same folder,
// synced (unless the options say otherwise), then renamed over the path. A link at the path
// is replaced, not followed; an existing regular file's permissions (and, for root, owner)
// carry over. A file marked read-only (no owner write bit) or not writable by this user is
// left as it is (ReadOnly). When the folder takes no new file, an existing regular file
// with a single name is written in place instead. A folder at the path is never touched
// (NotRegularFile). On any failure the temporary file is removed.
FileStatus replaceFile(const QString &path, QByteArrayView data, const ReplaceOptions &options = {});

// Removes what a replace killed before its rename left behind: regular files of this user
// named "<file name>.XXXXXX" (six letters or digits) beside `path`, last changed at least
// `minimumAge` ago (so a replace running in another process keeps its file). Nothing else
// is touched. Returns the number removed.
int removeReplaceLeftovers(const QString &path, std::chrono::seconds minimumAge);

} // namespace Core
