#pragma once

#include "Varnholt/calculator/core/BoxTexts.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

// The calculator's boxes and label captions, found by design name among the given pages, as
// the arithmetic reads and writes them. Writing a text box runs its change handling, as typing
// would. A name that no control carries reads as empty and ignores writes.
class WindowBoxes : public Calculator::BoxTexts {
public:
    explicit WindowBoxes(const QList<QWidget *> &pages);
    QString text(const QString &name) const override;
    void setText(const QString &name, const QString &text) override;

private:
    QHash<QString, QPointer<QWidget>> m_controls;
};
