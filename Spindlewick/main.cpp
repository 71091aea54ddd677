#include "Platform/SuiteIcon.h"
#include "Spindlewick/window/frmSpindlewick.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Message boxes and dialogs carry the suite's icon as the program's windows do.
    QApplication::setWindowIcon(Platform::suiteIcon());
    QApplication::setApplicationName(QStringLiteral("Spindlewick"));

    frmSpindlewick window;
    window.Form_Load();
    window.show();
    return app.exec();
}
