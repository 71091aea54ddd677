// Start-up as a user meets it: a whole new process of Varnholt (its own main, settings read,
// Form_Load, the window shown) to its first exposed frame, against a whole new process
// showing a bare QMainWindow with the same widgets. Both run from one folder holding a
// settings file of a user who has run the program before and turned the tips off.

#include "Target.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

const QString ProbeFolder = QStringLiteral(SUITE_STARTUP_PROBES);

struct Probe {
    QString name;
    QString program;
    QStringList arguments = {};
    std::vector<qint64> wallNs = {};
    long rssKiB = 0;
};

// One start to the first frame; false when the probe failed.
bool runOnce(Probe &probe)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(probe.program, probe.arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return false;
    probe.wallNs.push_back(timer.nsecsElapsed());
    const QByteArray out = process.readAllStandardOutput();
    const long rss = out.mid(out.indexOf("rss ") + 4).trimmed().toLong();
    probe.rssKiB = std::max(probe.rssKiB, rss);
    return true;
}

// The settings record of a user who has run the program before, with tips off: the three
// 16-bit switches 0, an empty connection name, HasRunBefore -1, TipViewCount 0.
void prepareFolder()
{
    QFile settings(ProbeFolder + QStringLiteral("/QVINI.ini"));
    if (settings.open(QIODevice::WriteOnly))
        settings.write(QByteArray("\x00\x00\x00\x00\x00\x00\x00\x00\xFF\xFF\x00\x00", 12));
    const QString list = ProbeFolder + QStringLiteral("/PluginDat.dat");
    QFile::remove(list);
    QFile::copy(QStringLiteral(SUITE_PROGRAM_DIR "/PluginDat.dat"), list);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    prepareFolder();
    Probe ours{QStringLiteral("varnholt"), ProbeFolder + QStringLiteral("/startup_varnholt")};
    Probe bare{QStringLiteral("bare"), ProbeFolder + QStringLiteral("/startup_bare")};
    // The same bare window lettered in the design's faces: what is left once the fonts, which
    // every window drawing that lettering pays for, are on both sides.
    Probe lettered{QStringLiteral("bare lettered"), bare.program, {QStringLiteral("--design-lettering")}};
    const std::initializer_list<Probe *> probes = {&ours, &bare, &lettered};
    // Once each first, so that all find their libraries and fonts in the page cache.
    for (Probe *probe : probes) {
        if (!runOnce(*probe)) {
            std::printf("  %s did not start\n", qPrintable(probe->name));
            return 1;
        }
        *probe = Probe{probe->name, probe->program, probe->arguments};
    }
    constexpr int Rounds = 15;
    for (int round = 0; round < Rounds; ++round) {
        for (Probe *probe : probes) {
            if (!runOnce(*probe))
                return 1;
        }
    }
    // The middle run of each: a start the disk held up does not move it.
    const auto median = [](std::vector<qint64> times) {
        std::sort(times.begin(), times.end());
        return double(times[times.size() / 2]) / 1e6;
    };
    Bench::Result start{QStringLiteral("Varnholt start-up to its first frame vs bare main window"), 1.1};
    start.ours = median(ours.wallNs);
    start.bare = median(bare.wallNs);
    const auto oursCount = Bench::instructionsOf(ours.program, {});
    const auto bareCount = Bench::instructionsOf(bare.program, {});
    if (oursCount && bareCount) {
        start.oursInstructions = *oursCount;
        start.bareInstructions = *bareCount;
    }
    Bench::record(start);
    // For information (no limit): against the bare window lettered as ours is.
    Bench::Result versusLettered{
        QStringLiteral("  (information) vs the same bare window in the design's faces"), 0};
    versusLettered.ours = start.ours;
    versusLettered.bare = median(lettered.wallNs);
    const auto letteredCount = Bench::instructionsOf(lettered.program, lettered.arguments);
    if (oursCount && letteredCount) {
        versusLettered.oursInstructions = *oursCount;
        versusLettered.bareInstructions = *letteredCount;
    }
    Bench::record(versusLettered);
    Bench::Result resident{QStringLiteral("Varnholt start-up, resident size vs bare main window"), 1.1,
                           Bench::By::Figure, QStringLiteral("KiB")};
    resident.ours = double(ours.rssKiB);
    resident.bare = double(bare.rssKiB);
    Bench::record(resident);
    return Bench::report(argc, argv);
}
