#pragma once

#include "Wendmoor/core/SensitivityEngine.h"

#include <array>

class LVG;
class QLineEdit;

namespace Wendmoor {

// The window's text boxes as the page engine sees them.
class WindowBoxes : public Boxes {
public:
    explicit WindowBoxes(const std::array<QLineEdit *, BoxCount> &boxes) : m_boxes(boxes) {}
    QString Text(Box box) const override;
    void SetText(Box box, const QString &text) override;

private:
    const std::array<QLineEdit *, BoxCount> &m_boxes;
};

// A page's grid control as the page engine sees it: rows and headings through its inner list,
// colours through its own setters.
class LvgPageGrid : public Grid {
public:
    explicit LvgPageGrid(LVG *grid) : m_grid(grid) {}
    void ClearRows() override;
    QString HeadingText(int column) const override;
    void SetHeadingText(int column, const QString &text) override;
    void AddRow(const QStringList &texts) override;
    QString CellText(int row, int column) const override;
    void SetBold(int row, int column) override;
    void SetBackRowColor(int row, std::int32_t colour) override;
    void SetBackColumnColor(int column, std::int32_t colour) override;
    void SetCellColor(int row, int column, std::int32_t colour) override;

private:
    LVG *m_grid;
};

} // namespace Wendmoor
