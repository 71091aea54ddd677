#include "Varnholt/calculator/WindowBoxes.h"

#include <QLabel>
#include <QLineEdit>

WindowBoxes::WindowBoxes(const QList<QWidget *> &pages)
{
    for (QWidget *page : pages) {
        for (QLineEdit *box : page->findChildren<QLineEdit *>())
            if (!box->objectName().isEmpty())
                m_controls.insert(box->objectName(), box);
        for (QLabel *label : page->findChildren<QLabel *>())
            if (!label->objectName().isEmpty())
                m_controls.insert(label->objectName(), label);
    }
}

QString WindowBoxes::text(const QString &name) const
{
    const QWidget *control = m_controls.value(name);
    if (const auto *box = qobject_cast<const QLineEdit *>(control))
        return box->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return {};
}

void WindowBoxes::setText(const QString &name, const QString &text)
{
    QWidget *control = m_controls.value(name);
    if (auto *box = qobject_cast<QLineEdit *>(control))
        box->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
}
