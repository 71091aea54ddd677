#pragma once

#include "Core/FileAccess.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One entry of the "Welcome" tab's calculator list, as one item of the list file gives it.
struct CalculatorEntry {
    QString CalculatorName;
    QString CalculatorHelpFile; // read and kept; nothing opens it
    QString CalculatorProgram;  // "Varnholt.exe" marks one of the main window's own tabs
    QString CalculatorDescription;
    bool CalculatorIsNew = false;

    bool operator==(const CalculatorEntry &) const = default;
};

// The calculator list: never empty, since the page always has its first label.
// LastCalculatorIndex() is the index of the last entry.
struct CalculatorList {
    QList<CalculatorEntry> entries{CalculatorEntry{}};

    int LastCalculatorIndex() const { return int(entries.size()) - 1; }
};

// The list file's name, in the program folder.
inline const QString PluginDatFileName = QStringLiteral("PluginDat.dat");
// The program name that marks an entry as one of the main window's own tabs (exact case).
inline const QString BuiltInProgramName = QStringLiteral("Varnholt.exe");
// Entries a list can hold: the index is a 16-bit integer.
constexpr int MaxCalculatorEntries = 32768;
// Far more than any list the suite ships; a bigger file is not read at all and counts as
// one that cannot be read.
constexpr qint64 MaxPluginDatFileSize = 1024 * 1024;

// Field n of an item "[*]name-@-help-@-program-@-description": 1 name, 2 help file,
// 3 program, 4 description ("<BR>" as a carriage return), 5 "True"/"False" for a leading
// "*". Any other n gives "".
QString GetPluginField(const QString &item, int n);

// An entry from one item of the list file.
CalculatorEntry calculatorEntryFromItem(const QString &item);

// The seven lines written when the list file cannot be opened, in tab order.
QStringList defaultPluginLines();
// Those lines as the file holds them: code page 1252, CR LF after each.
QByteArray defaultPluginFile();
// Writes them as the whole file, replacing what is there (a link in its place is replaced,
// its target left alone).
bool WriteDefaultPluginDat(const QString &path);

// The list file's bytes, also through a link to a regular file; a file over
// MaxPluginDatFileSize is refused unread (TooBig).
Core::FileReadResult readCalculatorListFile(const QString &path);

// Reads the list file item by item; a file that cannot be read (a pipe or folder in its place
// or behind a link) is first replaced by the default lines. A file over the limit gives the
// default lines too, but is left as it is: it is the user's list, never ours to overwrite. A
// file that can neither be read nor written gives the one empty entry. The entries are sorted.
CalculatorList LoadCalculatorList(const QString &path);

// By name, by character codes (capitals before small letters); equal names keep their order.
void SortCalculatorList(CalculatorList &list);

// Highest scroll position for a list of `count` shown entries: six show at a time.
int calculatorScrollMaximum(int count);

// The main window's tab a built-in entry selects by its name, or nullopt.
std::optional<int> builtInTabIndex(const QString &name);

// The program a list entry names, as a path inside the program folder, or nullopt when
// it is not to be started: the name must be a bare file name (no folder, no "..") of a
// file in the folder. A name ending in ".exe" that is not there is tried without it, since
// the suite's programs here carry no extension.
std::optional<QString> pluginProgramPath(const QString &programFolder, const QString &name);
