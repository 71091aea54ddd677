/*
 * Tests choosing the install folder. defaultInstallPath turns a script's default into the path
 * offered, and checkInstallPath takes or refuses a typed path with a message. holdsUsersFiles
 * tells whether a path is one of the user's own folders or lies above one, and xdgUserFolders
 * reads the folder settings text. The Home fixture builds a fake home with a settings file and
 * links, and its layout is what the checks compare against. Each row that needs a home builds a
 * fresh one, so rows share nothing on disk.
 */
#include "Installer/InstallPath.h"
#include "Installer/SystemLayout.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Installer;

class TestInstallPath : public QObject {
    Q_OBJECT

private slots:
    void defaultPath_data();
    void defaultPath();
    void typedPath_data();
    void typedPath();
    void usersOwnFolders_data();
    void usersOwnFolders();
    void userDirsSettings();
    void defaultNamingAUsersFolder_data();
    void defaultNamingAUsersFolder();
};

namespace {

// A home under a temporary folder, with the user's folders where XDG settings put them: the
// documents and the music elsewhere than their plain names.
struct Home {
    // Members are set up in declaration order, so dir must stay before root, which is built from
    // dir.path().
    QTemporaryDir dir;
    QString root = dir.path() + "/home/u";
    // Filled in by the constructor once the settings file and folders are written.
    SystemLayout layout;

    // The settings move the documents to Papers in the home, send the music to an absolute folder
    // outside the home, and point the templates at the home itself. They are written before
    // underRoot is called, and later rows expect Papers and the music folder to be refused.
    Home()
    {
        QDir().mkpath(root + "/.config");
        QFile settings(root + "/.config/user-dirs.dirs");
        if (settings.open(QIODevice::WriteOnly))
            settings.write("# written by xdg-user-dirs-update\n"
                           "XDG_DOCUMENTS_DIR=\"$HOME/Papers\"\n"
                           "XDG_MUSIC_DIR=\"" +
                           QFile::encodeName(dir.path()) +
                           "/media/tunes\"\n"
                           "XDG_TEMPLATES_DIR=\"$HOME/\"\n");
        settings.close();
        layout = SystemLayout::underRoot(root);
        QDir().mkpath(root + "/Papers");
        QDir().mkpath(dir.path() + "/elsewhere");
        // One link to the home and one to Papers let rows check that a path is judged by where it
        // leads, not by how it is spelled.
        QFile::link(root, dir.path() + "/link-to-home");
        QFile::link(root + "/Papers", dir.path() + "/link-to-papers");
    }
    // Rows write @H for the home and @T for the temporary folder so expected paths need not know
    // the random folder name; "@H/Bond" becomes the temporary path followed by /home/u/Bond.
    QString expand(QString path) const { return path.replace("@H", root).replace("@T", dir.path()); }
};

} // namespace

// A leading "~/" is replaced by the layout's root. With no layout it stays as written, and a "~"
// not followed by a slash is never expanded. "~/" alone gives the empty string, meaning nothing is
// offered.
void TestInstallPath::defaultPath_data()
{
    QTest::addColumn<QString>("defPath");
    QTest::addColumn<bool>("withLayout");
    QTest::addColumn<QString>("expected");
    QTest::newRow("absolute") << "/opt/Bond/" << true << "/opt/Bond/";
    QTest::newRow("home") << "~/Bond/" << true << "/home/u/Bond/";
    QTest::newRow("home alone is not offered") << "~/" << true << "";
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
    // nullptr stands for no known layout.
    QCOMPARE(defaultInstallPath(defPath, withLayout ? &layout : nullptr), expected);
}

// Without a layout only the form is checked. The path must start with a slash or backslash, and it
// gets a closing slash when it has neither. It is refused with NoInstallPathText when empty and
// with NotFullInstallPathText when not absolute.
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
    // A blank before the slash is not trimmed, so the path does not start with a separator.
    QTest::newRow("blank before the slash") << " /opt/Bond"
                                            << "" << NotFullInstallPathText;
    QTest::newRow("gets its closing slash") << "/opt/Bond"
                                            << "/opt/Bond/"
                                            << "";
    QTest::newRow("keeps its closing slash") << "/opt/Bond/"
                                             << "/opt/Bond/"
                                             << "";
    // A closing backslash counts as the closing separator, so no slash is added.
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
    // checked holds either the taken path as a QString or an InstallPathRefused with its text; an
    // empty refusal column picks the first case.
    const auto checked = checkInstallPath(typed);
    if (refusal.isEmpty()) {
        QVERIFY(std::holds_alternative<QString>(checked));
        QCOMPARE(std::get<QString>(checked), taken);
    } else {
        QVERIFY(std::holds_alternative<InstallPathRefused>(checked));
        QCOMPARE(std::get<InstallPathRefused>(checked).text, refusal);
    }
}

// Refused rows are a user's folder, a folder above one, a hidden folder right in the home, or one
// of these reached through a link. Allowed rows are new folders inside these or a folder
// elsewhere.
void TestInstallPath::usersOwnFolders_data()
{
    QTest::addColumn<QString>("typed"); // @H the home folder, @T the temporary folder above it
    QTest::addColumn<bool>("refused");
    QTest::newRow("root") << "/" << true;
    QTest::newRow("home") << "@H" << true;
    QTest::newRow("home with its closing slash") << "@H/" << true;
    QTest::newRow("home, backslashes") << "@H\\" << true;
    // Dot parts are resolved before comparing, so Apps/.. is the home itself.
    QTest::newRow("home through dot parts") << "@H/Apps/.." << true;
    QTest::newRow("above the home") << "@T/home" << true;
    QTest::newRow("the temporary folder above the home") << "@T" << true;
    QTest::newRow("desktop") << "@H/Desktop" << true;
    QTest::newRow("documents by their plain name") << "@H/Documents" << true;
    QTest::newRow("downloads") << "@H/Downloads" << true;
    QTest::newRow("music by its plain name") << "@H/Music" << true;
    QTest::newRow("pictures") << "@H/Pictures/" << true;
    QTest::newRow("videos") << "@H/Videos" << true;
    QTest::newRow("public") << "@H/Public" << true;
    QTest::newRow("templates") << "@H/Templates" << true;
    QTest::newRow("documents where the settings put them") << "@H/Papers" << true;
    QTest::newRow("music where the settings put it, outside the home") << "@T/media/tunes" << true;
    // Refused because the music folder from the settings lies inside it.
    QTest::newRow("above the music folder") << "@T/media" << true;
    QTest::newRow(".local") << "@H/.local" << true;
    QTest::newRow(".config") << "@H/.config/" << true;
    QTest::newRow("another hidden folder") << "@H/.ssh" << true;
    QTest::newRow("the menu folder") << "@H/.local/share/applications" << true;
    QTest::newRow("the home through a link") << "@T/link-to-home" << true;
    QTest::newRow("the documents through a link") << "@T/link-to-papers/" << true;
    QTest::newRow("a new folder in the home") << "@H/Bond" << false;
    QTest::newRow("a new folder in the documents") << "@H/Documents/Bond" << false;
    QTest::newRow("a new folder in a hidden folder") << "@H/.local/Bond" << false;
    QTest::newRow("a folder outside the home") << "@T/elsewhere" << false;
    // A new folder reached through the link to the home is allowed, unlike the link alone.
    QTest::newRow("a new folder through a link to the home") << "@T/link-to-home/Bond" << false;
    // Whole folder names are compared, not string beginnings, so a sibling such as home/ux does
    // not match home/u.
    QTest::newRow("a name that only begins like the home") << "@Hx" << false;
}

// Checks the same path both ways: holdsUsersFiles gives yes or no, and checkInstallPath with the
// layout must refuse with UsersOwnFolderText holding the path as expanded.
void TestInstallPath::usersOwnFolders()
{
    QFETCH(QString, typed);
    QFETCH(bool, refused);
    const Home home;
    const QString path = home.expand(typed);
    QCOMPARE(holdsUsersFiles(path, home.layout), refused);
    const auto checked = checkInstallPath(path, &home.layout);
    if (refused) {
        QVERIFY(std::holds_alternative<InstallPathRefused>(checked));
        QCOMPARE(std::get<InstallPathRefused>(checked).text, UsersOwnFolderText.arg(path));
    } else {
        QVERIFY(std::holds_alternative<QString>(checked));
    }
}

void TestInstallPath::userDirsSettings()
{
    // Comments, blanks around the sign, absolute paths and a disabled entry (the home).
    const QString text = "# comment\n  XDG_DESKTOP_DIR = \"$HOME/Schreibtisch\"\n"
                         "XDG_DOWNLOAD_DIR=\"/data/in\"\nXDG_PUBLICSHARE_DIR=\"$HOME\"\n"
                         "XDG_VIDEOS_DIR=\"relative\"\nOTHER=\"/x\"\n#XDG_MUSIC_DIR=\"/y\"\n";
    // Of all the entries, only the desktop folder, with $HOME expanded, and the absolute download
    // folder come back, in file order. The relative entry, the unknown key and the entry naming
    // the home give nothing.
    QCOMPARE(xdgUserFolders(text, "/home/u"), (QStringList{"/home/u/Schreibtisch", "/data/in"}));
}

// A default that lands on a user's folder offers nothing, so the user must type a path; only a new
// folder in the home is offered, expanded to the fake home.
void TestInstallPath::defaultNamingAUsersFolder_data()
{
    QTest::addColumn<QString>("defPath");
    QTest::addColumn<QString>("offered");
    QTest::newRow("the home") << "~/"
                              << "";
    QTest::newRow("the documents") << "~/Documents/"
                                   << "";
    QTest::newRow("a hidden folder") << "~/.config"
                                     << "";
    QTest::newRow("root") << "/"
                          << "";
    QTest::newRow("a new folder in the home") << "~/Bond/"
                                              << "@H/Bond/";
}

void TestInstallPath::defaultNamingAUsersFolder()
{
    QFETCH(QString, defPath);
    QFETCH(QString, offered);
    const Home home;
    QCOMPARE(defaultInstallPath(defPath, &home.layout), home.expand(offered));
}

QTEST_APPLESS_MAIN(TestInstallPath)
#include "tst_InstallPath.moc"
