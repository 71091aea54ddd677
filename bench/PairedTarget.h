#pragma once

// A speed target measured the way a user meets it: our side and a bare-Qt side doing the same
// visible work, in one run. Wall clock is each side's fastest of interleaved repetitions (other
// work on a shared machine only adds time, and swings by a third); where valgrind is installed
// the program runs itself again under callgrind and counts the instructions of each side alone
// (statistics zeroed before and dumped after each side). Each target prints both figures, the
// ratios and whether it is met; a target is met when every figure it has is within its limit.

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
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

namespace Paired {

struct Result {
    QString name;
    double limit = 0;
    double oursMs = 0, bareMs = 0;
    double oursInstructions = 0, bareInstructions = 0; // per repetition; 0: not counted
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

// The instructions of one dump, from its "totals:" (or "summary:") line.
inline double dumpedInstructions(int dump)
{
    const QString base = qEnvironmentVariable("PAIRED_CALLGRIND_OUT");
    QFile file(QStringLiteral("%1.%2").arg(base).arg(dump));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    double total = 0;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        if (line.startsWith("totals:") || line.startsWith("summary:"))
            total = line.mid(line.indexOf(':') + 1).trimmed().split(' ').value(0).toDouble();
    }
    return total;
}

// Measures one target. `ours` and `bare` each do one repetition of the visible work; their
// set-up is done before and is not measured.
inline void measure(const QString &name, double limit, const std::function<void()> &ours,
                    const std::function<void()> &bare, int repetitions = 15)
{
    Result result;
    result.name = name;
    result.limit = limit;
    ours(); // warm: first-use caches (fonts, glyphs, locale data) belong to neither side
    bare();
    if (underCallgrind()) {
        static int dumps = 0;
        const int count = 2;
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < count; ++i)
            ours();
        CALLGRIND_DUMP_STATS;
        result.oursInstructions = dumpedInstructions(++dumps) / count;
        CALLGRIND_ZERO_STATS;
        for (int i = 0; i < count; ++i)
            bare();
        CALLGRIND_DUMP_STATS;
        result.bareInstructions = dumpedInstructions(++dumps) / count;
        std::printf("INSTRUCTIONS\t%s\t%.0f\t%.0f\n", qPrintable(name), result.oursInstructions,
                    result.bareInstructions);
        std::fflush(stdout);
        results().push_back(result);
        return;
    }
    std::vector<double> oursTimes, bareTimes;
    QElapsedTimer timer;
    for (int i = 0; i < repetitions; ++i) {
        timer.start();
        ours();
        oursTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        timer.start();
        bare();
        bareTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    // Other work on the machine only ever adds time, so each side's fastest run is its cost.
    result.oursMs = *std::min_element(oursTimes.begin(), oursTimes.end());
    result.bareMs = *std::min_element(bareTimes.begin(), bareTimes.end());
    results().push_back(result);
}

// Runs the program again under callgrind for the instruction counts, then prints the table.
// Returns 0 when every target is met.
inline int report(int argc, char **argv)
{
    if (underCallgrind())
        return 0; // the parent prints
    std::map<QString, std::pair<double, double>> counted;
    const QString valgrind = QStandardPaths::findExecutable(QStringLiteral("valgrind"));
    if (!valgrind.isEmpty() && !qEnvironmentVariableIsSet("PAIRED_NO_CALLGRIND")) {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("callgrind.out"));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PAIRED_CALLGRIND_OUT"), out);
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
    std::printf("%-58s %11s %11s %6s %14s %14s %6s %6s  %s\n", "target", "ours ms", "bare ms", "ratio",
                "ours instr", "bare instr", "ratio", "limit", "");
    for (Result &r : results()) {
        if (const auto it = counted.find(r.name); it != counted.end()) {
            r.oursInstructions = it->second.first;
            r.bareInstructions = it->second.second;
        }
        const double wallRatio = r.bareMs > 0 ? r.oursMs / r.bareMs : 0;
        const bool counts = r.bareInstructions > 0;
        const double instructionRatio = counts ? r.oursInstructions / r.bareInstructions : 0;
        const bool met = wallRatio <= r.limit && (!counts || instructionRatio <= r.limit);
        if (!met)
            status = 1;
        if (counts) {
            std::printf("%-58s %11.2f %11.2f %5.2fx %14.0f %14.0f %5.2fx %5.2fx  %s\n", qPrintable(r.name),
                        r.oursMs, r.bareMs, wallRatio, r.oursInstructions, r.bareInstructions,
                        instructionRatio, r.limit, met ? "met" : "not met");
        } else {
            std::printf("%-58s %11.2f %11.2f %5.2fx %14s %14s %6s %5.2fx  %s\n", qPrintable(r.name), r.oursMs,
                        r.bareMs, wallRatio, "-", "-", "-", r.limit, met ? "met" : "not met");
        }
    }
    std::fflush(stdout);
    return status;
}

} // namespace Paired
