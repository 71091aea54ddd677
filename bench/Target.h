#pragma once

// A speed target measured the way a user meets it: our side and a bare-Qt (or bare-system) side
// doing the same visible work, in one run. Wall clock is each side's fastest of interleaved
// repetitions (other work on a shared machine only adds time, and swings by a third); where
// valgrind is installed the program runs itself again under callgrind and counts the
// instructions of each side alone (statistics zeroed before and dumped after each run). A side
// that is a program of its own is counted as a whole process. Every program prints one table:
// per target both figures of each measure, the ratios, the limit, which measures the target
// names and whether it is met (every named figure within its limit).

#include <valgrind/callgrind.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace Bench {

// The measures a target's limit is on (the figure: wall clock, or the result's own unit); the
// others are printed for information.
enum class By { Both, Figure, Instructions };

using Count = std::function<std::optional<double>()>;

// Where a target is one size of a piece of work measured at several: the work's name, its size
// and the unit the size counts (rows, years, cells). The report prints each work's figures by
// size and per unit, so that growth faster than the size shows.
struct Growth {
    QString work; // empty: not part of a growth row
    double size = 0;
    QString unit;
};

struct Result {
    QString name;
    double limit = 0; // 0: printed for information ("info"), no target
    By by = By::Both;
    QString unit = QStringLiteral("ms"); // of ours and bare
    double ours = 0, bare = 0;
    double oursInstructions = 0, bareInstructions = 0; // per run; 0: not counted
    Count countBare = {};   // the bare side's instructions counted apart (a program of its own)
    bool inProcess = false; // measured by measure(): counted by this program under callgrind
    Growth growth = {};
};

inline std::vector<Result> &results()
{
    static std::vector<Result> all;
    return all;
}

// Shows a window and waits until it is on the screen, as a user sees it before acting.
inline void showExposed(QWidget &widget)
{
    widget.show();
    if (!QTest::qWaitForWindowExposed(&widget))
        qFatal("the window was not exposed");
    QCoreApplication::processEvents();
}

// A repaint of the whole widget, as when it is uncovered.
inline void paint(QWidget &widget)
{
    if (widget.grab().isNull())
        qFatal("no picture");
}

// A bare list's fill: the rows' texts, each row's cells given its colour (none where the colour
// is invalid), added at once; then a repaint.
inline void fillAndPaint(QTreeWidget &tree, const QList<QStringList> &texts, const QList<QColor> &rowColours)
{
    tree.clear();
    QList<QTreeWidgetItem *> items;
    items.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto *item = new QTreeWidgetItem(texts.at(i));
        if (const QColor colour = rowColours.value(i); colour.isValid()) {
            for (int c = 0; c < texts.at(i).size(); ++c)
                item->setBackground(c, colour);
        }
        items.append(item);
    }
    tree.addTopLevelItems(items);
    paint(tree);
}

inline bool underCallgrind()
{
    return RUNNING_ON_VALGRIND != 0;
}

// The instruction count of callgrind output, from its "totals:" (or "summary:") line.
inline std::optional<double> totalOf(const QByteArray &text)
{
    std::optional<double> total;
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith("totals:") || line.startsWith("summary:")) {
            bool ok = false;
            const double value = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble(&ok);
            if (ok)
                total = value;
        }
    }
    return total;
}

// The instructions of one dump of this program under callgrind.
inline double dumpedInstructions(int dump)
{
    QFile file(QStringLiteral("%1.%2").arg(qEnvironmentVariable("BENCH_CALLGRIND_OUT")).arg(dump));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return totalOf(file.readAll()).value_or(0);
}

// Runs `program` under callgrind into `out` and reads the total of the file `out` + `suffix`
// (a dump's number, or nothing for the whole process); nothing when it could not.
inline std::optional<double> callgrindTotal(const QString &valgrind, const QString &program,
                                            const QStringList &arguments, const QString &out,
                                            const QString &suffix = QString())
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.setStandardOutputFile(QProcess::nullDevice());
    child.start(valgrind, QStringList{QStringLiteral("-q"), QStringLiteral("--tool=callgrind"),
                                      QStringLiteral("--callgrind-out-file=") + out, program}
                              << arguments);
    if (!child.waitForFinished(-1) || child.exitCode() != 0)
        return std::nullopt;
    QFile file(out + suffix);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return totalOf(file.readAll());
}

// The instructions of a whole process of `program`, or nothing (no valgrind, or it failed).
inline std::optional<double> instructionsOf(const QString &program, const QStringList &arguments)
{
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    QTemporaryDir dir;
    if (valgrind.isEmpty() || !dir.isValid() || qEnvironmentVariableIsSet("BENCH_NO_CALLGRIND"))
        return std::nullopt;
    return callgrindTotal(valgrind, program, arguments, dir.filePath(QStringLiteral("whole.out")));
}

struct Options {
    int repetitions = 15;
    By by = By::Both;
    std::function<void(bool ours)> prepare = [](bool) {
    }; // before each run of a side, neither timed nor counted
    Count countBare = {};
    // The middle run of each side instead of the fastest: for sides that start other processes
    // or wait on the disk, whose fastest run is luck rather than cost.
    bool median = false;
    Growth growth = {};
    // Runs of each side counted under callgrind (their mean is the figure): one where a run
    // costs the same every time and callgrind would take long.
    int counted = 2;
};

// Measures one target. `ours` and `bare` each do one run of the visible work; their set-up is
// done before (or in `options.prepare`) and is not measured.
inline void measure(const QString &name, double limit, const std::function<void()> &ours,
                    const std::function<void()> &bare, const Options &options = {})
{
    Result result;
    result.name = name;
    result.limit = limit;
    result.by = options.by;
    result.countBare = options.countBare;
    result.inProcess = true;
    result.growth = options.growth;
    for (const auto *side : {&ours, &bare}) { // warm: first-use caches belong to neither side
        options.prepare(side == &ours);
        (*side)();
    }
    if (underCallgrind()) {
        static int dumps = 0;
        const int count = std::max(1, options.counted);
        double *totals[] = {&result.oursInstructions, &result.bareInstructions};
        int which = 0;
        for (const auto *side : {&ours, &bare}) {
            for (int i = 0; i < count; ++i) {
                options.prepare(side == &ours);
                CALLGRIND_ZERO_STATS;
                (*side)();
                CALLGRIND_DUMP_STATS;
                *totals[which] += dumpedInstructions(++dumps) / count;
            }
            ++which;
        }
        std::printf("INSTRUCTIONS\t%s\t%.0f\t%.0f\n", qPrintable(name), result.oursInstructions,
                    result.bareInstructions);
        std::fflush(stdout);
        results().push_back(result);
        return;
    }
    std::vector<double> oursTimes, bareTimes;
    QElapsedTimer timer;
    for (int i = 0; i < options.repetitions; ++i) {
        for (auto [side, times] : {std::pair{&ours, &oursTimes}, std::pair{&bare, &bareTimes}}) {
            options.prepare(side == &ours);
            timer.start();
            (*side)();
            times->push_back(double(timer.nsecsElapsed()) / 1e6);
        }
    }
    // Other work on the machine only ever adds time, so each side's fastest run is its cost.
    const auto cost = [&options](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        return options.median ? times[times.size() / 2] : times.front();
    };
    result.ours = cost(oursTimes);
    result.bare = cost(bareTimes);
    results().push_back(result);
}

// The child's side of a cold target: one run of `work` (what is done before it in this process
// is set-up), timed and printed for the parent, and counted alone under callgrind (the first
// dump).
inline void coldRun(const std::function<void()> &work)
{
    QElapsedTimer timer;
    CALLGRIND_ZERO_STATS;
    timer.start();
    work();
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    CALLGRIND_DUMP_STATS;
    std::printf("COLD\t%.4f\n", ms);
    std::fflush(stdout);
}

// A cold target: each side the first run of its work in a new process of this program, started
// with its arguments (the program answers them with coldRun). Wall clock: each side's median of
// interleaved processes; instructions: each side's run counted once under callgrind.
inline void measureCold(const QString &name, double limit, const QStringList &oursArguments,
                        const QStringList &bareArguments, int repetitions = 7, const Growth &growth = {})
{
    if (underCallgrind())
        return;
    const QString program = QCoreApplication::applicationFilePath();
    auto runOnce = [&](const QStringList &arguments) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(program, arguments);
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            qFatal("a cold run failed: %s", qPrintable(arguments.join(u' ')));
        for (const QByteArray &line : child.readAllStandardOutput().split('\n')) {
            if (line.startsWith("COLD\t"))
                return line.mid(5).toDouble();
        }
        qFatal("a cold run printed no time");
    };
    std::vector<double> ours, bare;
    for (int i = 0; i < repetitions; ++i) {
        ours.push_back(runOnce(oursArguments));
        bare.push_back(runOnce(bareArguments));
    }
    const auto median = [](std::vector<double> times) {
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    Result result;
    result.name = name;
    result.limit = limit;
    result.ours = median(ours);
    result.bare = median(bare);
    result.growth = growth;
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    QTemporaryDir dir;
    if (!valgrind.isEmpty() && dir.isValid() && !qEnvironmentVariableIsSet("BENCH_NO_CALLGRIND")) {
        auto count = [&](const QStringList &arguments, const QString &out) -> double {
            return callgrindTotal(valgrind, program, arguments, out, QStringLiteral(".1")).value_or(0);
        };
        result.oursInstructions = count(oursArguments, dir.filePath(QStringLiteral("ours.out")));
        result.bareInstructions = count(bareArguments, dir.filePath(QStringLiteral("bare.out")));
    }
    results().push_back(result);
}

// A target measured outside this process (whole programs): its figures as they are.
inline void record(const Result &result)
{
    if (!underCallgrind())
        results().push_back(result);
}

// The growth rows: each work's figures at every size it was measured at, each per unit of
// size, and the exponent of the largest size against the smallest on a log-log scale (1.00:
// linear; above 1: each unit costs more as the work grows).
inline void printGrowth()
{
    std::vector<QString> works;
    for (const Result &r : results()) {
        if (!r.growth.work.isEmpty() && std::find(works.begin(), works.end(), r.growth.work) == works.end())
            works.push_back(r.growth.work);
    }
    if (works.empty())
        return;
    int width = 46;
    for (const QString &work : works)
        width = std::max(width, int(work.size()));
    std::printf("\n%-*s %10s %11s %11s %14s %12s %11s %12s\n", width, "growth (ours, then bare per unit)",
                "size", "ours", "per unit", "ours instr", "per unit", "bare/unit", "bare instr/u");
    for (const QString &work : works) {
        std::vector<const Result *> sizes;
        for (const Result &r : results()) {
            if (r.growth.work == work)
                sizes.push_back(&r);
        }
        std::sort(sizes.begin(), sizes.end(),
                  [](const Result *a, const Result *b) { return a->growth.size < b->growth.size; });
        for (const Result *r : sizes) {
            const double n = r->growth.size;
            const QString size = QStringLiteral("%1 %2").arg(n, 0, 'f', 0).arg(r->growth.unit);
            std::printf("%-*s %10s %8.2f ms %8.2f us %14.0f %12.0f %8.2f us %12.0f\n", width,
                        qPrintable(work), qPrintable(size), r->ours, r->ours / n * 1000, r->oursInstructions,
                        r->oursInstructions / n, r->bare / n * 1000, r->bareInstructions / n);
        }
        if (sizes.size() < 2)
            continue;
        const Result &small = *sizes.front(), &large = *sizes.back();
        const double sizes_ = std::log(large.growth.size / small.growth.size);
        auto exponent = [&](double from, double to) {
            return from > 0 && to > 0 ? QString::asprintf("%.2f", std::log(to / from) / sizes_)
                                      : QStringLiteral("-");
        };
        // Whether a smaller size ever costs more than a larger one (ours): fixed costs aside,
        // fewer units must not cost more.
        auto rises = [&](double Result::*figure) {
            for (size_t i = 1; i < sizes.size(); ++i) {
                if (sizes[i - 1]->*figure > sizes[i]->*figure * 1.05)
                    return "rises as size falls";
            }
            return "falls with size";
        };
        std::printf("%-*s %10s exponent by wall %s (bare %s), by instructions %s (bare %s); wall %s, "
                    "instructions %s\n",
                    width, qPrintable(work), "", qPrintable(exponent(small.ours, large.ours)),
                    qPrintable(exponent(small.bare, large.bare)),
                    qPrintable(exponent(small.oursInstructions, large.oursInstructions)),
                    qPrintable(exponent(small.bareInstructions, large.bareInstructions)),
                    rises(&Result::ours), rises(&Result::oursInstructions));
    }
}

// Counts the targets measured in this process by running the program again under callgrind,
// then prints the table. Returns 0 when every target is met.
inline int report(int argc, char **argv)
{
    if (underCallgrind())
        return 0; // the parent prints
    std::map<QString, std::pair<double, double>> counted;
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    const bool inProcess =
        std::any_of(results().begin(), results().end(), [](const Result &r) { return r.inProcess; });
    if (inProcess && !valgrind.isEmpty() && !qEnvironmentVariableIsSet("BENCH_NO_CALLGRIND")) {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("callgrind.out"));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("BENCH_CALLGRIND_OUT"), out);
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::SeparateChannels);
        QStringList arguments = {QStringLiteral("--tool=callgrind"),
                                 QStringLiteral("--callgrind-out-file=") + out};
        arguments << QCoreApplication::applicationFilePath();
        for (int i = 1; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        child.start(valgrind, arguments);
        child.waitForFinished(-1);
        const QList<QByteArray> lines = child.readAllStandardOutput().split('\n');
        for (const QByteArray &line : lines) {
            const QList<QByteArray> parts = line.split('\t');
            if (parts.size() == 4 && parts[0] == "INSTRUCTIONS")
                counted[QString::fromUtf8(parts[1])] = {parts[2].toDouble(), parts[3].toDouble()};
        }
    }
    int status = 0;
    int width = 62;
    for (const Result &r : results())
        width = std::max(width, int(r.name.size()));
    std::printf("%-*s %12s %12s %6s %14s %14s %6s %6s %-10s %s\n", width, "target", "ours", "bare", "ratio",
                "ours instr", "bare instr", "ratio", "limit", "by", "");
    for (Result &r : results()) {
        if (const auto it = counted.find(r.name); it != counted.end()) {
            r.oursInstructions = it->second.first;
            r.bareInstructions = it->second.second;
        }
        if (r.countBare && r.oursInstructions > 0) {
            const std::optional<double> bare = r.countBare();
            r.bareInstructions = bare.value_or(0);
            if (!bare)
                r.oursInstructions = 0;
        }
        const bool timed = r.bare > 0;
        const bool counts = r.bareInstructions > 0 && r.oursInstructions > 0;
        const double wallRatio = timed ? r.ours / r.bare : 0;
        const double instructionRatio = counts ? r.oursInstructions / r.bareInstructions : 0;
        const bool byWall = r.by != By::Instructions, byInstructions = r.by != By::Figure;
        // Met: every named figure that could be measured within the limit.
        const bool measured = r.limit > 0 && ((byWall && timed) || (byInstructions && counts));
        const bool met = (!byWall || !timed || wallRatio <= r.limit) &&
                         (!byInstructions || !counts || instructionRatio <= r.limit);
        if (measured && !met)
            status = 1;
        const QString figure = r.unit == u"ms" ? QStringLiteral("wall") : r.unit;
        const QString by = byWall && byInstructions ? figure + QStringLiteral("+instr")
                           : byWall                 ? figure
                                                    : QStringLiteral("instr");
        const QString ours = QStringLiteral("%1 %2").arg(r.ours, 0, 'f', r.unit == u"ms" ? 2 : 0).arg(r.unit);
        const QString bare = QStringLiteral("%1 %2").arg(r.bare, 0, 'f', r.unit == u"ms" ? 2 : 0).arg(r.unit);
        const QString limit = r.limit > 0 ? QString::asprintf("%5.2fx", r.limit) : QStringLiteral("-");
        const char *verdict = r.limit <= 0 ? "info" : !measured ? "not measured" : met ? "met" : "not met";
        if (counts) {
            std::printf("%-*s %12s %12s %5.2fx %14.0f %14.0f %5.2fx %6s %-10s %s\n", width,
                        qPrintable(r.name), qPrintable(ours), qPrintable(bare), wallRatio, r.oursInstructions,
                        r.bareInstructions, instructionRatio, qPrintable(limit), qPrintable(by), verdict);
        } else {
            std::printf("%-*s %12s %12s %5.2fx %14s %14s %6s %6s %-10s %s\n", width, qPrintable(r.name),
                        qPrintable(ours), qPrintable(bare), wallRatio, "-", "-", "-", qPrintable(limit),
                        qPrintable(by), verdict);
        }
    }
    printGrowth();
    std::fflush(stdout);
    return status;
}

} // namespace Bench
