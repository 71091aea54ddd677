// The wizard's Browse leaves no settings file of Qt's dialog in the user's config folder.

#include "Kestrelle/window/FolderDialog.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

class tst_FolderDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void browseLeavesNoSettings();

private:
    // Cancels the folder dialog as soon as it is open.
    static void cancelWhenOpen()
    {
        QTimer::singleShot(0, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
            else
                cancelWhenOpen();
        });
    }

    QTemporaryDir m_config;
};

void tst_FolderDialog::initTestCase()
{
    // The user's config folder, before anything reads it.
    QVERIFY(m_config.isValid());
    qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
}

void tst_FolderDialog::browseLeavesNoSettings()
{
    const QString settingsFile = m_config.filePath(QStringLiteral("QtProject.conf"));
    // Qt's own dialog writes its history there: what the wizard must avoid.
    cancelWhenOpen();
    QFileDialog::getExistingDirectory(nullptr, QStringLiteral("Plain"));
    QVERIFY(QFileInfo::exists(settingsFile));
    QVERIFY(QFile::remove(settingsFile));

    cancelWhenOpen();
    QCOMPARE(chooseFolderLeavingNoSettings(nullptr, QStringLiteral("Select installation folder:")),
             QString());
    QVERIFY(!QFileInfo::exists(settingsFile));
    QCOMPARE(QDir(m_config.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList());
}

QTEST_MAIN(tst_FolderDialog)
#include "tst_folderdialog.moc"
