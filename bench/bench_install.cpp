// Installing a package of a few thousand files with the install engine against `cp -a` of
// the same program folder, in the same run and on the same disk.

#include "Installer/InstallEngine.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Installer;

namespace {
class QuietUi : public InstallUi {
public:
    void setTask(const QString &) override {}
    void setBar(int) override {}
    void setPercentText(const QString &) override {}
    void setNextEnabled(bool) override {}
    void setPreviousEnabled(bool) override {}
    void showPage(int) override {}
    bool askYesNo(const QString &, const QString &) override { return true; }
    void showError(const QString &, const QString &) override {}
    bool loadBanner(const QString &) override { return false; }
    bool yield() override { return true; }
};

class NoLauncher : public Launcher {
public:
    bool startProgram(const QString &, const QStringList &, const QString &) override { return true; }
    bool openDocument(const QString &) override { return true; }
};
} // namespace

class BenchInstall : public QObject {
    Q_OBJECT

private slots:
    void installAgainstCopy();
};

void BenchInstall::installAgainstCopy()
{
    QTemporaryDir dir;
    const QString package = dir.filePath("pkg");
    int count = 0;
    for (int folder = 0; folder < 40; ++folder) {
        const QString sub = QString("%1/Prog/part%2").arg(package).arg(folder);
        QDir().mkpath(sub);
        for (int file = 0; file < 75; ++file) {
            QFile out(QString("%1/file%2.dat").arg(sub).arg(file));
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(512 + (file * 97) % 8192, char('a' + file % 26)));
            ++count;
        }
    }
    QFile script(package + "/InstallLog.dat");
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("FILEDIR:Prog\r\nROOTDIR:Extra\r\nPROGRAMNAME:Bench\r\n");
    script.close();

    const SystemLayout layout = SystemLayout::underRoot(dir.filePath("root"));
    FileSystem files;
    LedgerRegistrar ledger(layout.ledgerFile);
    QuietUi ui;
    NoLauncher launcher;
    const InstallServices services{&layout, &files, &ledger, &launcher, &ui};

    qint64 bestInstall = -1;
    qint64 bestCopy = -1;
    for (int round = 0; round < 5; ++round) {
        const QString installTo = dir.filePath(QString("inst%1/").arg(round));
        InstallEngine engine(*LoadSetupScript(package), package, services);
        InstallOptions options;
        options.pathText = installTo;
        QElapsedTimer timer;
        timer.start();
        const InstallOutcome outcome = engine.RunInstall(options);
        const qint64 install = timer.nsecsElapsed();
        QVERIFY(outcome.completed && outcome.failures == 0);

        const QString copyTo = dir.filePath(QString("copy%1").arg(round));
        QDir().mkpath(copyTo);
        timer.restart();
        QProcess cp;
        cp.start("cp", {"-a", package + "/Prog", copyTo + "/"});
        QVERIFY(cp.waitForFinished(-1) && cp.exitCode() == 0);
        const qint64 copy = timer.nsecsElapsed();
        bestInstall = bestInstall < 0 ? install : std::min(bestInstall, install);
        bestCopy = bestCopy < 0 ? copy : std::min(bestCopy, copy);
    }
    qInfo("%d files: install %.1f ms, cp -a %.1f ms, ratio %.2f (best of 5)", count, bestInstall / 1e6,
          bestCopy / 1e6, double(bestInstall) / double(bestCopy));
}

QTEST_GUILESS_MAIN(BenchInstall)
#include "bench_install.moc"
