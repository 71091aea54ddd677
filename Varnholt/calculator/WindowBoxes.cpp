/*
 * Maps each calculator box to the line edit or label on the given pages whose object name matches
 * its design name, then reads and writes box texts through that map. The constructor gathers the
 * named controls of every page into one hash and looks up each entry of BoxDesignNames. text and
 * setText cast the stored control back to a line edit or a label.
 */
#include "Varnholt/calculator/WindowBoxes.h"

#include <QHash>
#include <QLabel>
#include <QLineEdit>

WindowBoxes::WindowBoxes(const QList<QWidget *> &pages)
{
    // QHash::insert replaces an existing key, so with duplicate object names a label beats a line
    // edit on the same page, and a later page beats an earlier one.
    QHash<QString, QWidget *> byName;
    for (QWidget *page : pages) {
        for (QLineEdit *box : page->findChildren<QLineEdit *>())
            if (!box->objectName().isEmpty())
                byName.insert(box->objectName(), box);
        for (QLabel *label : page->findChildren<QLabel *>())
            if (!label->objectName().isEmpty())
                byName.insert(label->objectName(), label);
    }
    // A design name with no matching control gives a null pointer here, so that box reads as empty
    // and ignores writes.
    for (const Calculator::BoxDesignName &entry : Calculator::BoxDesignNames)
        m_controls[std::size_t(entry.box)] = byName.value(QString::fromLatin1(entry.designName));
}

QString WindowBoxes::text(Calculator::Box box) const
{
    const QWidget *control = m_controls[std::size_t(box)];
    if (const auto *edit = qobject_cast<const QLineEdit *>(control))
        return edit->text();
    if (const auto *label = qobject_cast<const QLabel *>(control))
        return label->text();
    return {};
}

void WindowBoxes::setText(Calculator::Box box, const QString &text)
{
    QWidget *control = m_controls[std::size_t(box)];
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(control))
        label->setText(text);
}
