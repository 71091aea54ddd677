#pragma once

#include "Varnholt/calculator/core/BoxTexts.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>

// The calculator's boxes and label captions, found by design name among the given pages, as
// the arithmetic reads and writes them. Writing a text box runs its change handling, as typing
// would. A box whose control is missing reads as empty and ignores writes.
class WindowBoxes : public Calculator::BoxTexts {
public:
    explicit WindowBoxes(const QList<QWidget *> &pages);
    QString text(Calculator::Box box) const override;
    void setText(Calculator::Box box, const QString &text) override;

private:
    std::array<QPointer<QWidget>, Calculator::BoxCount> m_controls;
};
