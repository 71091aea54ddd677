#include "Platform/SuiteIcon.h"
#include "Pollardine/window/frmPollardine.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Message boxes and dialogs carry the suite's icon as the program's windows do.
    QApplication::setWindowIcon(Platform::suiteIcon());
    QApplication::setApplicationName(QStringLiteral("Pollardine"));

    frmPollardine window;
    window.Form_Load();
    window.show();
    return app.exec();
}
