// Varnholt's start-up as its own main runs it, ended at the first exposed frame. With
// --census, prints the widgets of the shown window by class instead.

#include "FirstFrame.h"
#include "Varnholt/shell/frmMain.h"
#include "Varnholt/tips/frmTips.h"

#include <QApplication>
#include <QMap>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnholt"));
    QApplication::setQuitOnLastWindowClosed(true);

    frmMain window;
    window.showTipsWindow = [&window] { return Tips::frmTips::showModeless(window.AppData, &window); };
    window.Form_Load();
    window.show();
    if (app.arguments().contains(QStringLiteral("--census"))) {
        QMap<QString, int> census;
        for (const QWidget *child : window.findChildren<QWidget *>())
            ++census[QString::fromLatin1(child->metaObject()->className())];
        std::printf("size %dx%d\n", window.width(), window.height());
        for (auto it = census.cbegin(); it != census.cend(); ++it)
            std::printf("%s %d\n", qPrintable(it.key()), it.value());
        return 0;
    }
    Bench::FirstFrame probe(window);
    return app.exec();
}
