/*
 * Creates the Qt application, loads and shows the main window, then runs its event loop.
 */
#include "Wendmoor/window/frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Wendmoor"));

    Wendmoor::frmMain window;
    window.Form_Load();
    window.show();
    return app.exec();
}
