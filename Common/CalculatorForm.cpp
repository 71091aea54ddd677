#include "Common/CalculatorForm.h"

#include "Common/AdvButton.h"
#include "Platform/SuiteIcon.h"
#include "Platform/Twips.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>

QFont designFont(const QString &family, double points, bool bold)
{
    QFont font(QFontDatabase::hasFamily(family) ? family : QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

void centreOnScreen(QWidget *window)
{
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect centred = window->frameGeometry();
        centred.moveCenter(screen->availableGeometry().center());
        window->move(centred.topLeft());
    }
}

void setUpCalculatorWindow(QWidget *window, const QString &name, const QString &caption, double widthTwips,
                           double heightTwips)
{
    window->setObjectName(name);
    window->setWindowTitle(caption);
    window->setWindowIcon(Platform::suiteIcon());
    window->setFixedSize(Platform::twipsSize(widthTwips, heightTwips));
    window->setFont(designFont(QStringLiteral("Arial"), 8.25));
}

QLabel *designLabel(QWidget *parent, const char *name, const QString &caption, const QRect &geometry,
                    Qt::Alignment alignment)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}

QLineEdit *designBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return box;
}

AdvButton *designButton(QWidget *parent, const char *name, const QString &caption, const QRect &geometry,
                        bool bold)
{
    auto *button = new AdvButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setGeometry(geometry);
    button->setBorderStyle(3);
    button->setFont(designFont(QStringLiteral("Arial"), 8.25, bold));
    button->setAutoDefault(false);
    return button;
}
