/*
 * Turns the calculator list file into the Welcome page's sorted entries and decides where an entry
 * leads. LoadCalculatorList gets the file's bytes, first writing the seven default lines when the
 * file cannot be read. It passes each item to calculatorEntryFromItem, which cuts fields out of
 * the item at the positions of its "-@-" separators, and then sorts the entries. builtInTabIndex
 * maps a built-in entry's name to a tab index, in the same order as the default lines, and
 * pluginProgramPath turns any other program name into a file inside the program folder.
 */
#include "Varnholt/shell/core/CalculatorList.h"

#include "Core/CodePage1252.h"
#include "Core/FileAccess.h"
#include "Core/TextItems.h"
#include "Varnholt/shell/core/ProgramFiles.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace {

const QString Separator = QStringLiteral("-@-");

// Blanks only, as the list file's fields are trimmed; tabs and line ends stay.
QString trimBlanks(const QString &text)
{
    // The two ends close in on each other, so "  a b  " gives "a b" and an all-blank text meets at
    // one point and gives "".
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

// Every position where "-@-" starts, left to right; two that share a hyphen both count.
QList<qsizetype> separatorPositions(const QString &item)
{
    QList<qsizetype> positions;
    // Searching again from at + 1, not from the end of the separator, is what finds overlapping
    // separators: "x-@-@-y" gives 1 and 3.
    for (qsizetype at = item.indexOf(Separator); at >= 0; at = item.indexOf(Separator, at + 1))
        positions.append(at);
    return positions;
}

// The text between two separators; "" when they overlap.
QString between(const QString &item, qsizetype from, qsizetype to)
{
    // With overlapping separators at 1 and 3, start is 4, past 3, so the field between them is
    // empty.
    const qsizetype start = from + Separator.size();
    return to > start ? trimBlanks(item.mid(start, to - start)) : QString();
}

} // namespace

QString GetPluginField(const QString &item, int n)
{
    const QList<qsizetype> at = separatorPositions(item);
    switch (n) {
    case 1: {
        // An item without any separator has no name at all, even when it holds text.
        if (at.isEmpty())
            return QString();
        // The star is dropped only after the blanks are trimmed, so "  *Loan -@-..." gives "Loan".
        QString name = trimBlanks(item.left(at.at(0)));
        if (name.startsWith(u'*'))
            name.remove(0, 1);
        return name;
    }
    // Fields 2 and 3 each need the separator that closes them: an item with exactly two separators
    // has a help file but no program.
    case 2: return at.size() >= 2 ? between(item, at.at(0), at.at(1)) : QString();
    case 3: return at.size() >= 3 ? between(item, at.at(1), at.at(2)) : QString();
    case 4: {
        if (at.size() < 3)
            return QString();
        // Everything after the third separator is the description, later separators included:
        // "A-@-h-@-p-@-x-@-y" gives "x-@-y".
        QString description = trimBlanks(item.mid(at.at(2) + Separator.size()));
        return description.replace(QStringLiteral("<BR>"), QStringLiteral("\r"));
    }
    // Unlike the name, this looks at the untrimmed item's first character.
    case 5: return item.startsWith(u'*') ? QStringLiteral("True") : QStringLiteral("False");
    default: return QString();
    }
}

CalculatorEntry calculatorEntryFromItem(const QString &item)
{
    CalculatorEntry entry;
    entry.CalculatorName = GetPluginField(item, 1);
    entry.CalculatorHelpFile = GetPluginField(item, 2);
    entry.CalculatorProgram = GetPluginField(item, 3);
    entry.CalculatorDescription = GetPluginField(item, 4);
    entry.CalculatorIsNew = GetPluginField(item, 5) == QStringLiteral("True");
    return entry;
}

QStringList defaultPluginLines()
{
    return {
        QStringLiteral(
            "Bond Payback Breakdown-@-Help.htm-@-Varnholt.exe-@-So you are thinking about buying that "
            "house.. but how much will you be expected to pay each month? What are the bond and "
            "transfer costs? How much interest will you pay? This TAB gives you summarized "
            "information on  all the general factors taken into account on a bond."),
        QStringLiteral(
            "Bond Monthly Payback Breakdown-@-Help.htm-@-Varnholt.exe-@-Have you ever wanted to see a "
            "complete detailed overview on what you're paying back over x years? This TAB breaks your "
            "bond repayments up into 6 variables: Beginning Balance; Interest; Principal; Balance; "
            "Accumulative Balance; and Accumulative Principal."),
        QStringLiteral(
            "Bond Optimization-@-Help.htm-@-Varnholt.exe-@-Not many people know it; but there are some "
            "remarkably simple tricks to making a bond more affordable. The Bond Optimization TAB "
            "shows you smart ways to pay less interest without necessarily needing more money."),
        QStringLiteral(
            "Monthly Return-@-Help.htm-@-Varnholt.exe-@-There are a number of extra factors that come "
            "into play when owning a property. For instance; Security expenses; levies and renting. "
            "This TAB takes into account inflation among these other extras and will present your "
            "final monthly return."),
        QStringLiteral(
            "Target Year Analysis-@-Help.htm-@-Varnholt.exe-@-How much do you still owe on your bond at "
            "the end of year x? What rental income/loss have you made after inflation and other "
            "expense factors have been calculated in? This TAB gives you an overall summarized "
            "perspective for the current year."),
        QStringLiteral(
            "Return on Investment-@-Help.htm-@-Varnholt.exe-@-You've owned property for x years and now "
            "you're ready to sell; or you intended on doing this in the future. This TAB will give you "
            "a perspective on your return after calculating the future property value; deducting the "
            "estate agency's cut and your own investments."),
        QStringLiteral(
            "Bond and Transfer Costs-@-Help.htm-@-Varnholt.exe-@-When you buy a new property there are a "
            "number of legal costs involved. These are your bond and transfer costs. This TAB "
            "calculates bond and transfer costs for you; and presents them individually for you to "
            "see exactly how much they are."),
    };
}

QByteArray defaultPluginFile()
{
    QByteArray bytes;
    // Each line is encoded on its own, so the file holds CR LF even where the platform's line end
    // differs.
    for (const QString &line : defaultPluginLines())
        bytes += Core::encode1252(line) + "\r\n";
    return bytes;
}

bool WriteDefaultPluginDat(const QString &path)
{
    return Core::replaceFile(path, defaultPluginFile()).ok();
}

Core::FileReadResult readCalculatorListFile(const QString &path)
{
    return readProgramFile(path, MaxPluginDatFileSize);
}

CalculatorList LoadCalculatorList(const QString &path)
{
    CalculatorList list;
    Core::FileReadResult read = readCalculatorListFile(path);
    if (read.error == Core::FileError::TooBig) {
        // The user's list, only too long to read: shown as the default lines, and kept.
        read.data = defaultPluginFile();
    } else if (!read) {
        // The write's own result is not checked; the re-read that follows is what shows whether it
        // took.
        WriteDefaultPluginDat(path);
        read = readCalculatorListFile(path);
        if (!read)
            return list; // neither readable nor writable: no entry read
    }
    Core::TextItemReader reader(Core::decode1252(read.data));
    // A new list already holds one empty entry; clearing it keeps that entry from standing before
    // the file's items.
    list.entries.clear();
    while (const std::optional<QString> item = reader.next()) {
        list.entries.append(calculatorEntryFromItem(*item));
        // Reading stops at 32768 entries, so every index still fits a 16-bit integer; later items
        // are never read.
        if (list.entries.size() == MaxCalculatorEntries)
            break;
    }
    // A file with no items gives back the single empty entry, so the page's first label always has
    // an entry.
    if (list.entries.isEmpty())
        list.entries.append(CalculatorEntry{});
    SortCalculatorList(list);
    return list;
}

void SortCalculatorList(CalculatorList &list)
{
    // A stable sort, so entries with the same name keep their order from the file.
    std::stable_sort(list.entries.begin(), list.entries.end(), [](const auto &a, const auto &b) {
        return QString::compare(a.CalculatorName, b.CalculatorName, Qt::CaseSensitive) < 0;
    });
}

int calculatorScrollMaximum(int count)
{
    // With 10 entries the list scrolls from 0 to 4; with 6 or fewer the maximum is 0.
    return std::max(count - 6, 0);
}

std::optional<int> builtInTabIndex(const QString &name)
{
    static const QStringList tabs = {
        QStringLiteral("Bond Payback Breakdown"),  QStringLiteral("Bond Monthly Payback Breakdown"),
        QStringLiteral("Bond Optimization"),       QStringLiteral("Monthly Return"),
        QStringLiteral("Target Year Analysis"),    QStringLiteral("Return on Investment"),
        QStringLiteral("Bond and Transfer Costs"),
    };
    // The match is exact and case-sensitive; the order follows defaultPluginLines, so "Monthly
    // Return" gives 3.
    const qsizetype index = tabs.indexOf(name);
    return index >= 0 ? std::optional<int>(int(index)) : std::nullopt;
}

std::optional<QString> pluginProgramPath(const QString &programFolder, const QString &name)
{
    // Any name that could reach outside the folder is refused before the file system is asked.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') ||
        name.contains(QStringLiteral("..")) || name == QStringLiteral(".") || QDir::isAbsolutePath(name) ||
        name.contains(QChar(0)))
        return std::nullopt;
    const QDir folder(programFolder);
    QStringList candidates{name};
    // For "Tool.exe" the name is tried as it stands, then as "Tool".
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        candidates.append(name.chopped(4));
    for (const QString &candidate : candidates) {
        // A name that is only ".exe" chops to "", which would name the folder itself.
        if (candidate.isEmpty())
            continue;
        const QFileInfo info(folder.filePath(candidate));
        // isFile turns down a folder of that name, and the absolute path returned does not depend
        // on the current directory.
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return std::nullopt;
}
