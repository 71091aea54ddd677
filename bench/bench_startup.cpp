// Start-up as a user meets it: a whole new process of Varnholt (its own main, settings read,
// Form_Load, the window shown) to its first exposed frame, against a whole new process
// showing a bare QMainWindow with the same visible widgets, texts and faces on the Welcome
// tab. Both run from one folder holding a settings file of a user who has run the program
// before and turned the tips off. The closing line gives the visible widgets of each frame.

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

// The widgets the probe's first frame shows, counted in a run of its own (not measured).
long visibleWidgets(const Probe &probe)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("BENCH_COUNT_WIDGETS"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.start(probe.program, probe.arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    const QByteArray out = process.readAllStandardOutput();
    const qsizetype at = out.indexOf("widgets ");
    return at < 0 ? -1 : out.mid(at + 8, out.indexOf('\n', at) - at - 8).toLong();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    prepareFolder();
    Probe ours{QStringLiteral("varnholt"), ProbeFolder + QStringLiteral("/startup_varnholt")};
    Probe bare{QStringLiteral("bare"), ProbeFolder + QStringLiteral("/startup_bare")};
    const std::initializer_list<Probe *> probes = {&ours, &bare};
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
    Bench::Result resident{QStringLiteral("Varnholt start-up, resident size vs bare main window"), 1.1,
                           Bench::By::Figure, QStringLiteral("KiB")};
    resident.ours = double(ours.rssKiB);
    resident.bare = double(bare.rssKiB);
    Bench::record(resident);
    const int status = Bench::report(argc, argv);
    std::printf("visible widgets in the first frame: Varnholt %ld, bare %ld\n", visibleWidgets(ours),
                visibleWidgets(bare));
    return status;
}
