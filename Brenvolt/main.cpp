/*
 * Starts the application, fills and shows the main window, then runs its event loop until it
 * closes.
 */
#include "Brenvolt/window/frmMain.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brenvolt"));

    Brenvolt::frmMain window;
    window.Form_Load();
    window.show();
    return app.exec();
}
