#include "Pollardine/window/frmPollardine.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Pollardine"));

    frmPollardine window;
    window.Form_Load();
    window.show();
    return app.exec();
}
