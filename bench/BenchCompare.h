#pragma once

// One target against its bare-Qt baseline in one run: wall clock (the median run) with the two
// sides interleaved, so that the machine's load falls on both alike, and the instructions of one
// run of each side, counted by callgrind in a child of the same program (wall clock on a
// shared machine swings by a third). Prints both figures, the ratio and whether the target
// is met.

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Bench {

// The argument that makes the program the counting child.
inline const char *const CountArgument = "--count-instructions";

struct Side {
    QString name;
    std::function<void()> run;
    std::function<void()> prepare = [] {}; // before each run, neither timed nor counted
};

// The limit is on ours / bare; `byWall` and `byInstructions` say which measures the target names.
struct Target {
    QString what;
    double limit = 1.0;
    bool byWall = true;
    bool byInstructions = true;
};

inline bool isCountingChild(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == CountArgument)
            return true;
    }
    return false;
}

// In the counting child: each side once to warm up, then once with collection on, each run
// dumped under the side's name.
inline void countSides(const Side &ours, const Side &bare)
{
    for (const Side *side : {&ours, &bare}) {
        side->prepare();
        side->run();
    }
    for (const Side *side : {&ours, &bare}) {
        side->prepare();
        CALLGRIND_ZERO_STATS;
        CALLGRIND_TOGGLE_COLLECT;
        side->run();
        CALLGRIND_TOGGLE_COLLECT;
        CALLGRIND_DUMP_STATS_AT(side->name.toLatin1().constData());
    }
}

// The instruction count of a callgrind output file, or nothing.
inline std::optional<double> totalOf(const QByteArray &text)
{
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith("totals:") || line.startsWith("summary:")) {
            bool ok = false;
            const double value = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble(&ok);
            if (ok)
                return value;
        }
    }
    return std::nullopt;
}

inline QString valgrindProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("valgrind"));
}

// Runs `arguments` under callgrind with collection off at start; answers the totals of the
// dumps by their trigger text (the side's name), or of the whole run under "".
inline QMap<QString, double> callgrind(const QString &program, const QStringList &arguments, bool collectAtStart)
{
    QMap<QString, double> totals;
    const QString valgrind = valgrindProgram();
    QTemporaryDir dir;
    if (valgrind.isEmpty() || !dir.isValid())
        return totals;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setStandardOutputFile(QProcess::nullDevice());
    QStringList all{QStringLiteral("-q"), QStringLiteral("--tool=callgrind"), QStringLiteral("--callgrind-out-file=") + dir.filePath("cg.%p")};
    if (!collectAtStart)
        all << QStringLiteral("--collect-atstart=no");
    all << program << arguments;
    child.start(valgrind, all);
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return totals;
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = file.readAll();
        QString trigger;
        for (const QByteArray &line : text.split('\n')) {
            if (line.startsWith("desc: Trigger: Client Request: ")) {
                trigger = QString::fromLatin1(line.mid(31).trimmed());
                break;
            }
        }
        if (const auto total = totalOf(text)) {
            if (!trigger.isEmpty() || collectAtStart)
                totals[trigger] = *total;
        }
    }
    return totals;
}

// Prints one measure's line; answers whether it is within the limit. A measure the target
// does not name is printed for information.
inline bool printMeasure(const char *measure, const char *unit, double ours, double bare, double limit, bool named)
{
    const double ratio = ours / bare;
    std::printf("  %-12s ours %14.1f%s, bare %14.1f%s, ratio %.2f", measure, ours, unit, bare, unit, ratio);
    if (named)
        std::printf(" (limit %.2f): %s\n", limit, ratio <= limit ? "met" : "not met");
    else
        std::printf(" (for information)\n");
    return ratio <= limit;
}

inline void printVerdict(const Target &target, std::optional<bool> wall, std::optional<bool> instructions)
{
    bool met = true;
    bool measured = true;
    for (const auto &[named, result] : {std::pair{target.byWall, wall}, std::pair{target.byInstructions, instructions}}) {
        if (!named)
            continue;
        if (!result)
            measured = false;
        else
            met = met && *result;
    }
    if (target.byInstructions && !instructions)
        std::printf("  instructions: not counted (valgrind missing or the counting run failed)\n");
    std::printf("  target: %s\n", !measured ? "not measured" : met ? "met" : "not met");
    std::fflush(stdout);
}

// The middle run's time: a run the machine's other work (or the disk) held up does not move it.
inline double median(std::vector<qint64> times)
{
    if (times.empty())
        return 0;
    std::sort(times.begin(), times.end());
    const std::size_t middle = times.size() / 2;
    return times.size() % 2 ? double(times[middle]) : (times[middle - 1] + times[middle]) / 2.0;
}

// Instructions of the bare side counted apart (a separate program), or nothing.
using CountBare = std::function<std::optional<double>()>;

// The whole comparison of two sides within this process: `rounds` interleaved rounds of
// `perRound` runs each for the wall clock, then the instructions of one run of each from a
// counting child (this program again, under callgrind).
inline int compareInProcess(const Target &target, const Side &ours, const Side &bare, int rounds, int perRound,
                            const CountBare &countBare = {})
{
    std::printf("%s\n", qPrintable(target.what));
    std::fflush(stdout);
    for (const Side *side : {&ours, &bare}) {
        side->prepare();
        side->run();
    }
    std::vector<qint64> oursNs, bareNs;
    QElapsedTimer timer;
    for (int round = 0; round < rounds; ++round) {
        for (const auto &[side, times] : {std::pair{&ours, &oursNs}, std::pair{&bare, &bareNs}}) {
            for (int i = 0; i < perRound; ++i) {
                side->prepare();
                timer.start();
                side->run();
                times->push_back(timer.nsecsElapsed());
            }
        }
    }
    const bool wall = printMeasure("wall median", " us", median(oursNs) / 1000.0, median(bareNs) / 1000.0,
                                   target.limit, target.byWall);
    std::optional<bool> instructions;
    auto counts =
        callgrind(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1) << CountArgument, false);
    if (countBare) {
        counts.remove(bare.name);
        if (const auto total = countBare())
            counts[bare.name] = *total;
    }
    if (counts.contains(ours.name) && counts.contains(bare.name))
        instructions = printMeasure("instructions", "", counts[ours.name], counts[bare.name], target.limit,
                                    target.byInstructions);
    printVerdict(target, wall, instructions);
    return 0;
}

} // namespace Bench
