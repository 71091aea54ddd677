#include "Installer/InstallPath.h"
#include "Installer/SystemLayout.h"

#include <QTest>

using namespace Installer;

class TestInstallPath : public QObject {
    Q_OBJECT

private slots:
    void defaultPath_data();
    void defaultPath();
    void typedPath_data();
    void typedPath();
};

void TestInstallPath::defaultPath_data()
{
    QTest::addColumn<QString>("defPath");
    QTest::addColumn<bool>("withLayout");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absolute") << "/opt/Bond/" << true << "/opt/Bond/";
    QTest::newRow("home") << "~/Bond/" << true << "/home/u/Bond/";
    QTest::newRow("home alone") << "~/" << true << "/home/u/";
    QTest::newRow("tilde without a slash stays") << "~Bond/" << true << "~Bond/";
    QTest::newRow("home without a layout stays") << "~/Bond/" << false << "~/Bond/";
    QTest::newRow("none") << "" << true << "";
}

void TestInstallPath::defaultPath()
{
    QFETCH(QString, defPath);
    QFETCH(bool, withLayout);
    QFETCH(QString, expected);
    SystemLayout layout;
    layout.root = QStringLiteral("/home/u");
    QCOMPARE(defaultInstallPath(defPath, withLayout ? &layout : nullptr), expected);
}

void TestInstallPath::typedPath_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("taken");   // empty: refused
    QTest::addColumn<QString>("refusal"); // the message when refused
    QTest::newRow("empty") << ""
                           << "" << NoInstallPathText;
    QTest::newRow("relative") << "Apps/Bond"
                              << "" << NotFullInstallPathText;
    QTest::newRow("home is not expanded when typed") << "~/Bond"
                                                     << "" << NotFullInstallPathText;
    QTest::newRow("blank before the slash") << " /opt/Bond"
                                            << "" << NotFullInstallPathText;
    QTest::newRow("gets its closing slash") << "/opt/Bond"
                                            << "/opt/Bond/"
                                            << "";
    QTest::newRow("keeps its closing slash") << "/opt/Bond/"
                                             << "/opt/Bond/"
                                             << "";
    QTest::newRow("backslashes count as slashes") << "\\opt\\Bond\\"
                                                  << "\\opt\\Bond\\"
                                                  << "";
    QTest::newRow("root") << "/"
                          << "/"
                          << "";
}

void TestInstallPath::typedPath()
{
    QFETCH(QString, typed);
    QFETCH(QString, taken);
    QFETCH(QString, refusal);
    const auto checked = checkInstallPath(typed);
    if (refusal.isEmpty()) {
        QVERIFY(std::holds_alternative<QString>(checked));
        QCOMPARE(std::get<QString>(checked), taken);
    } else {
        QVERIFY(std::holds_alternative<InstallPathRefused>(checked));
        QCOMPARE(std::get<InstallPathRefused>(checked).text, refusal);
    }
}

QTEST_APPLESS_MAIN(TestInstallPath)
#include "tst_InstallPath.moc"
