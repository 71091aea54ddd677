#include "Spindlewick/window/frmSpindlewick.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Spindlewick"));

    frmSpindlewick window;
    window.Form_Load();
    window.show();
    return app.exec();
}
