#include "Platform/SuiteIcon.h"
#include "Varnholt/shell/frmMain.h"
#include "Varnholt/tips/frmTips.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Message boxes and dialogs carry the suite's icon as the program's windows do.
    QApplication::setWindowIcon(Platform::suiteIcon());
    QApplication::setApplicationName(QStringLiteral("Varnholt"));
    // The program ends when its last window closes: closing the main window leaves the
    // tips or chart window open until they are closed too.
    QApplication::setQuitOnLastWindowClosed(true);

    frmMain window;
    window.showTipsWindow = [&window] { return Tips::frmTips::showModeless(window.AppData, &window); };
    window.Form_Load();
    window.show();
    return app.exec();
}
