#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Varnholt"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Varnholt"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
