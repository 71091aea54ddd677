/*
 * Turns a package's setup script into a SetupScript. LoadSetupScript reads the file from the
 * package folder and hands the decoded text to parseSetupScript. The parser walks the items once,
 * filling the keyed values through the Keys table and the three section lists through addEntry.
 * The custom file map and the written files are read separately from the raw script text by
 * sectionItems, whose markers must match whole items, while the parser's markers only need to
 * begin an item. value() looks a key up in the same Keys table.
 */
#include "Installer/SetupScript.h"

#include "Core/TextItems.h"
#include "Installer/FileOps.h"
#include "Installer/Folders.h"

#include <QFile>

namespace Installer {

namespace {

// Ties a key, colon included, to the SetupScript member it fills; the table is shared by value()
// and parseSetupScript, so a key added there is both parsed and looked up.
struct KeyField {
    QStringView key;
    QString SetupScript::*field;
};

// In the order they are tested: the first key an item begins with takes it.
const KeyField Keys[] = {
    {u"DLLDIR:", &SetupScript::dllDir},
    {u"OCXDIR:", &SetupScript::ocxDir},
    {u"DEFOVERWRITE:", &SetupScript::defOverwrite},
    {u"FILEDIR:", &SetupScript::fileDir},
    {u"DATADIR:", &SetupScript::dataDir},
    {u"MENUGROUP:", &SetupScript::menuGroup},
    {u"ROOTDIR:", &SetupScript::rootDir},
    {u"PROGRAMNAME:", &SetupScript::programName},
    {u"APPNAME:", &SetupScript::appName},
    {u"EXEPATH:", &SetupScript::exePath},
    {u"DEFPATH:", &SetupScript::defPath},
    {u"CUSPATH:", &SetupScript::cusPath},
    {u"TERMS:", &SetupScript::terms},
    {u"README:", &SetupScript::readme},
    {u"SHORTCUTS:", &SetupScript::shortcuts},
};

// A list holds its entries followed by one empty slot.
void addEntry(QStringList &list, qsizetype &counter, const QString &item)
{
    // The counter is one more than the entries so far, and the list starts with two empty slots:
    // the first entry (counter 1) resizes to 2 and lands at 0, the second resizes to 3 and lands
    // at 1, so the last slot always stays empty.
    list.resize(counter + 1);
    list[counter - 1] = item;
    ++counter;
}

} // namespace

QString SetupScript::value(QStringView key) const
{
    for (const KeyField &entry : Keys) {
        // An exact match, colon included: "FILEDIR" without its colon, or a prefix of a key, gives
        // an empty value.
        if (entry.key == key)
            return this->*entry.field;
    }
    return QString();
}

QString decodeScriptText(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

SetupScript parseSetupScript(const QString &text)
{
    SetupScript script;
    bool shortcutOpen = false;
    bool launchOpen = false;
    bool imagesOpen = false;
    qsizetype shortcutCounter = 1;
    qsizetype launchCounter = 1;
    qsizetype imageCounter = 1;

    Core::TextItemReader reader(text);
    while (const auto next = reader.next()) {
        const QString &item = *next;
        if (hasControlCharacter(item))
            continue;
        bool isKey = false;
        // Keys are tested before any section marker, so a keyed item inside an open section sets
        // its value and is no entry of that section; the value is everything after the key, with
        // nothing trimmed.
        for (const KeyField &entry : Keys) {
            if (item.startsWith(entry.key)) {
                script.*entry.field = item.mid(entry.key.size());
                isKey = true;
                break;
            }
        }
        if (isKey)
            continue;
        // The shortcut tests come first: while the shortcut map is open, launch and image markers
        // are entries of it, and a section that is never closed takes every later item that is not
        // a key.
        if (item.startsWith(u"</SHORTCUT MAP>")) {
            shortcutOpen = false;
        } else if (item.startsWith(u"<SHORTCUT MAP>")) {
            shortcutOpen = true;
        } else if (shortcutOpen) {
            addEntry(script.shortcutMap, shortcutCounter, item);
        } else if (item.startsWith(u"</EXE LAUNCH MAP>")) {
            launchOpen = false;
        } else if (item.startsWith(u"<EXE LAUNCH MAP>")) {
            launchOpen = true;
        } else if (launchOpen) {
            addEntry(script.launchMap, launchCounter, item);
        } else if (item.startsWith(u"</IMAGES>")) {
            imagesOpen = false;
        } else if (item.startsWith(u"<IMAGES>")) {
            imagesOpen = true;
        } else if (imagesOpen) {
            addEntry(script.imageMap, imageCounter, item);
        }
    }
    return script;
}

std::optional<SetupScript> LoadSetupScript(const QString &packageFolder, FileFailure *reason)
{
    // A script that cannot be read to its end counts as missing, not as a shorter script; so
    // does a pipe or a link leading out of the package, which is never waited on.
    const QString path = packageFolder + u'/' + SetupScriptName;
    const Core::FileReadResult read = readPackageFile(path, packageFolder);
    // On failure nothing is parsed, and reason, when given, gets the path and the read's own
    // account of what went wrong.
    if (!read.ok()) {
        if (reason)
            *reason = {path, read.text()};
        return std::nullopt;
    }
    return parseSetupScript(decodeScriptText(read.data));
}

CustomFileEntry splitCustomFileEntry(const QString &item)
{
    CustomFileEntry entry;
    entry.item = item;
    if (hasControlCharacter(item)) {
        entry.refused = true;
        return entry;
    }
    // The cut is by position: in "a.txt *:* C:\x" the separator is at 6, so the name is the 5
    // units before the space and the destination starts 4 past the separator, giving "a.txt" and
    // "C:\x", then "C:\x\". A separator at 0 gives an empty name.
    const qsizetype p = item.indexOf(u"*:*");
    // Without a separator, hasSeparator stays false and both the name and the destination stay
    // empty.
    if (p < 0)
        return entry;
    entry.hasSeparator = true;
    entry.fileName = item.left(qMax<qsizetype>(0, p - 1));
    entry.destination = item.mid(p + 4);
    if (!entry.destination.isEmpty() && !entry.destination.endsWith(u'\\') &&
        !entry.destination.endsWith(u'/'))
        entry.destination += u'\\';
    return entry;
}

namespace {

// The items between two marker items (whole items, spelled exactly), in script order.
QStringList sectionItems(const QString &scriptText, QStringView start, QStringView end)
{
    QStringList items;
    bool inSection = false;
    Core::TextItemReader reader(scriptText);
    while (const auto next = reader.next()) {
        // Markers compare whole items; a start met while the section is open changes nothing, and
        // an end before any start is skipped.
        if (*next == start)
            inSection = true;
        else if (*next == end)
            inSection = false;
        else if (inSection)
            items.append(*next);
    }
    return items;
}

} // namespace

QList<CustomFileEntry> customFileMap(const QString &scriptText)
{
    QList<CustomFileEntry> entries;
    for (const QString &item : sectionItems(scriptText, u"<CUSTOM FILE MAP>", u"</CUSTOM FILE MAP>"))
        entries.append(splitCustomFileEntry(item));
    return entries;
}

QStringList writtenFiles(const QString &scriptText)
{
    QStringList entries;
    for (const QString &item : sectionItems(scriptText, u"<WRITTEN FILES>", u"</WRITTEN FILES>")) {
        // An item is kept only when it is not empty, holds no control character, stays inside the
        // install folder by staysInside, names a file (no closing '/') and has no empty part.
        const QString entry = withSlashes(item);
        if (!entry.isEmpty() && !hasControlCharacter(entry) && staysInside(entry) && !entry.endsWith(u'/') &&
            !entry.contains(QStringLiteral("//")))
            entries.append(entry);
    }
    return entries;
}

} // namespace Installer
