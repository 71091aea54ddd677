/*
 * Builds fonts and parented child controls from design values (a name, caption and pixel rectangle
 * each), with the look that every design shares.
 */
#include "Common/DesignWidgets.h"

#include "Common/AdvButton.h"

#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>

QFont designFont(const QString &family, double points, bool bold)
{
    // Falls back to Arial when the system lacks the family; arialFont below skips this check.
    QFont font(QFontDatabase::hasFamily(family) ? family : QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QFont arialFont(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QLabel *designLabel(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry,
                    Qt::Alignment alignment)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    return label;
}

QLineEdit *designBox(QWidget *parent, const char *name, const QRect &geometry)
{
    auto *box = new QLineEdit(parent);
    // The name arrives as a Latin-1 C string.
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
    // Style 3 is not 0, so the button is raised and BorderStyle() later reads 1.
    button->setBorderStyle(3);
    button->setFont(designFont(QStringLiteral("Arial"), 8.25, bold));
    // Keeps the button from becoming the dialog's default when it gets focus.
    button->setAutoDefault(false);
    return button;
}
