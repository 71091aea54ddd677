// The uninstaller and the installer on long inputs: a log of many DIR= lines, one very long
// path, and many custom files against a long shortcut map. Each row prints its size, the
// time of the target and of a bare-Qt loop over the same input in the same run, and their
// ratio, so the growth shows from row to row.

#include "Installer/InstallEngine.h"
#include "Installer/SetupScript.h"
#include "Installer/Uninstaller.h"
#include "bench/QuietInstallUi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace Installer;

namespace {
// Swallows every progress call so that the timings hold only the uninstaller's own work; yield
// answers true on each call.
class QuietUninstallUi : public UninstallUi {
public:
    void setCaption(const QString &) override {}
    void setBarValue(int) override {}
    void setPercentText(const QString &) override {}
    bool yield() override { return true; }
};

// Times arrive in nanoseconds and print in milliseconds. The baseline is raised to at least 1 ns
// before dividing, so a zero baseline cannot divide by zero: a 5 000 000 ns target against 2 000
// 000 ns prints ratio 2.50.
void report(const char *what, qint64 size, qint64 target, qint64 baseline)
{
    qInfo("%-34s %9lld: %10.1f ms, bare Qt %9.1f ms, ratio %6.2f", what, size, target / 1e6, baseline / 1e6,
          double(target) / double(qMax<qint64>(baseline, 1)));
}
} // namespace

class BenchUninstall : public QObject {
    Q_OBJECT

private slots:
    void manyFolderLines();
    void longPath();
    void customFilesAgainstShortcutMap();
    void longScript();
};

namespace {
// A home under a temporary folder with an install folder and what an uninstaller needs.
struct UninstallMachine {
    // Members are built in declaration order, and each later member reads an earlier one: layout
    // takes dir's path, and registry and ledger take layout's files. Reordering them would read
    // members not yet built.
    QTemporaryDir dir;
    SystemLayout layout = SystemLayout::underRoot(dir.path());
    QString own = dir.filePath("Apps/Bond");
    FileSystem files;
    FileRegistryStore registry{layout.registryFile};
    LedgerRegistrar ledger{layout.ledgerFile};
    QuietUninstallUi ui;
    // The install folder exists before any uninstall runs.
    UninstallMachine() { QDir().mkpath(own); }
    UninstallServices services() { return UninstallServices{&layout, &files, &registry, &ledger, &ui}; }
};
} // namespace

void BenchUninstall::manyFolderLines()
{
    UninstallMachine m;
    const QString &own = m.own;
    for (const qint64 lines : {10000, 100000, 1000000}) {
        QByteArray log;
        // About 40 bytes per line, to avoid regrowing the log while it is built.
        log.reserve(lines * 40);
        for (qint64 i = 0; i < lines; ++i)
            log += "DIR=" + own.toUtf8() + "/gone/f" + QByteArray::number(i) + "/\r\n";
        log += "PROGRAMNAME=Bench\r\n";
        QElapsedTimer timer;
        timer.start();
        // The log is parsed inside the timed span, so parsing counts toward the target.
        Uninstaller uninstaller(parseUninstallLog(log), own, m.services());
        uninstaller.RunUninstall(false);
        const qint64 target = timer.nsecsElapsed();
        // Re-created after the uninstall, so the next size starts with the install folder in
        // place; mkpath does nothing if it is still there.
        QDir().mkpath(own);

        // Bare Qt: split the same lines and ask once per entry whether the folder exists.
        timer.restart();
        qint64 found = 0;
        for (const QByteArray &line : log.split('\n')) {
            // Splitting on '\n' leaves the '\r' at the end of each line; trimmed() drops it before
            // the path is checked.
            if (line.startsWith("DIR=") && QFileInfo::exists(QString::fromUtf8(line.mid(4).trimmed())))
                ++found;
        }
        const qint64 baseline = timer.nsecsElapsed();
        // None of the listed folders were made, so the bare loop must find none.
        QCOMPARE(found, 0);
        report("DIR= lines", lines, target, baseline);
    }
}

void BenchUninstall::longPath()
{
    UninstallMachine m;
    const QString &own = m.own;
    // One uninstaller with an empty log serves every length.
    Uninstaller uninstaller(UninstallLogContents(), own, m.services());
    for (const qint64 length : {1000, 10000, 100000, 400000}) {
        QString path = own;
        // The path grows three characters at a time until it reaches the length, so it can
        // overshoot by up to two characters.
        while (path.size() < length)
            path += QStringLiteral("/ab");
        QElapsedTimer timer;
        timer.start();
        // Ten calls per length, matching the "x10" in the printed label.
        for (int round = 0; round < 10; ++round)
            uninstaller.folderToRemove(path);
        const qint64 target = timer.nsecsElapsed();
        // Bare Qt: the path's parts, once per round.
        timer.restart();
        qsizetype parts = 0;
        for (int round = 0; round < 10; ++round)
            parts += path.split(u'/').size();
        const qint64 baseline = timer.nsecsElapsed();
        QVERIFY(parts > 0);
        report("one path, characters (x10)", length, target, baseline);
    }
}

void BenchUninstall::customFilesAgainstShortcutMap()
{
    QTemporaryDir dir;
    const QString package = dir.filePath("pkg");
    QDir().mkpath(package + "/Custom");
    const SystemLayout layout = SystemLayout::underRoot(dir.filePath("root"));
    FileSystem files;
    LedgerRegistrar ledger(layout.ledgerFile);
    NoLauncher launcher;
    const struct {
        int custom;
        int map;
    } rows[] = {{250, 5000}, {500, 10000}, {1000, 20000}, {2000, 40000}};
    int round = 0;
    for (const auto &row : rows) {
        for (int i = 0; i < row.custom; ++i) {
            QFile out(QString("%1/Custom/c%2.txt").arg(package).arg(i));
            // Files left by an earlier row are kept, so each row writes only the new ones.
            if (!out.exists()) {
                QVERIFY(out.open(QIODevice::WriteOnly));
                out.write("x");
            }
        }
        QByteArray custom = "<CUSTOM FILE MAP>\r\n";
        for (int i = 0; i < row.custom; ++i)
            custom += "c" + QByteArray::number(i) + ".txt *:* $App\\c\r\n";
        custom += "</CUSTOM FILE MAP>\r\n";
        QByteArray map = "<SHORTCUT MAP>\r\n";
        for (int i = 0; i < row.map; ++i)
            map +=
                "\\Other\\o" + QByteArray::number(i) + " *:* $App\\links\\o" + QByteArray::number(i) + "\r\n";
        map += "</SHORTCUT MAP>\r\n";
        const QByteArray head = "CUSPATH:Custom\r\nPROGRAMNAME:Bench\r\nSHORTCUTS:NOAUTO\r\n";

        // Writes the script as InstallLog.dat, loads the setup script from the package and times
        // only RunInstall.
        const auto install = [&](const QByteArray &script) {
            QFile out(package + "/InstallLog.dat");
            out.open(QIODevice::WriteOnly | QIODevice::Truncate);
            out.write(script);
            out.close();
            QuietUi ui;
            InstallEngine engine(*LoadSetupScript(package), package,
                                 InstallServices{&layout, &files, &ledger, &launcher, &ui});
            InstallOptions options;
            // round++ gives every install, target and baseline alike, its own folder: inst0, inst1
            // and so on.
            options.pathText = dir.filePath(QString("inst%1/").arg(round++));
            options.menus = true;
            QElapsedTimer timer;
            timer.start();
            const InstallOutcome outcome = engine.RunInstall(options);
            const qint64 elapsed = timer.nsecsElapsed();
            if (!outcome.completed)
                qWarning("install did not complete");
            return elapsed;
        };
        // The same install without the map is the baseline: the map's own cost is the ratio.
        const qint64 target = install(head + custom + map);
        const qint64 baseline = install(head + custom);
        qInfo("%5d custom files x %6d map entries: %10.1f ms, without the map %9.1f ms, ratio %6.2f",
              row.custom, row.map, target / 1e6, baseline / 1e6, double(target) / double(baseline));
    }
}

void BenchUninstall::longScript()
{
    for (const int entries : {50000, 200000, 800000}) {
        QByteArray script = "PROGRAMNAME:Bench\r\n<SHORTCUT MAP>\r\n";
        for (int i = 0; i < entries; ++i)
            script += "\\Prog\\file" + QByteArray::number(i) + " *:* $Mnu\\Bench\\Link\r\n";
        script += "</SHORTCUT MAP>\r\n";
        // Decoding runs before the timer starts, so only parsing is timed.
        const QString text = decodeScriptText(script);
        QElapsedTimer timer;
        timer.start();
        const SetupScript parsed = parseSetupScript(text);
        const qint64 target = timer.nsecsElapsed();
        // Expects one map entry more than the number of lines written.
        QCOMPARE(parsed.shortcutMap.size(), entries + 1);
        // Bare Qt: the same text cut into its lines.
        timer.restart();
        // The baseline only cuts the same text at its line ends.
        const QStringList lines = text.split(QStringLiteral("\r\n"));
        const qint64 baseline = timer.nsecsElapsed();
        QVERIFY(lines.size() > entries);
        report("setup script, map entries", entries, target, baseline);
        qInfo("    (%.1f MB)", script.size() / 1e6);
    }
}

QTEST_GUILESS_MAIN(BenchUninstall)
#include "bench_uninstall.moc"
