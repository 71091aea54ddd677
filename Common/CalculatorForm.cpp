/*
 * Gives a calculator window its name, title, suite icon, a fixed size converted from twips so it
 * cannot be resized, and the Arial 8.25 window font.
 */
#include "Common/CalculatorForm.h"

#include "Platform/SuiteIcon.h"
#include "Platform/Twips.h"

#include <QWidget>

void setUpCalculatorWindow(QWidget *window, const QString &name, const QString &caption, double widthTwips,
                           double heightTwips)
{
    window->setObjectName(name);
    window->setWindowTitle(caption);
    window->setWindowIcon(Platform::suiteIcon());
    window->setFixedSize(Platform::twipsSize(widthTwips, heightTwips));
    window->setFont(designFont(QStringLiteral("Arial"), 8.25));
}
