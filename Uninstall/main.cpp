#include "Platform/SuiteIcon.h"
#include "Uninstall/window/frmUninstall.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Message boxes and dialogs carry the suite's icon as the program's windows do.
    QApplication::setWindowIcon(Platform::suiteIcon());
    QApplication::setApplicationName(QStringLiteral("Uninstall"));
    frmUninstall window;
    // Without a readable log the program ends before its window is shown.
    if (!window.Form_Load())
        return 0;
    window.show();
    return app.exec();
}
