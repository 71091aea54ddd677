#pragma once

#include "Common/LeaveCheck.h"
#include "Wendmoor/core/SensitivityEngine.h"

#include <QWidget>
#include <array>
#include <memory>

class AdvButton;
class LVG;
class QLabel;
class QLineEdit;
class Tabrill;

namespace Wendmoor {

class WindowBoxes;
class LvgPageGrid;

// Wendmoor's only window: the base figures and step sizes at the top, and a tab strip of four
// pages, each with three summary boxes, its years box and an 11-by-10 grid. Closing it ends
// the program; nothing is saved.
class frmMain final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmMain)

public:
    explicit frmMain(QWidget *parent = nullptr);
    ~frmMain() override;

    // The window's ignore-errors switch: set first thing at load and never cleared. The page
    // procedures always carry on past a step that fails (a value that does not convert or a
    // function with no result keeps what the step would have set).
    bool ErrVal = false;

    // The start-up, once, before the window is shown: defaults, grids, all four pages.
    void Form_Load();
    void InitCalculator();
    void CalculateAll();
    // The shown grid's rows laid out now, before the next paint.
    void LayOutGrids();
    void EnableStepInputs();
    void PrepaintGrids();

    // Handlers.
    void cmdCalculate_Click();
    void CmdReset_Click();
    void cmdHelp_Click();
    void Tabrill1_TabChange();

    QLineEdit *box(Box which) const { return m_boxes.at(std::size_t(which)); }
    LVG *grid(Page page) const { return m_grids.at(std::size_t(page)); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildInputs(QWidget *client);
    void buildPage(Page page);
    void SetUpGrid(Page page);
    // The check of a box that lost the focus: rewrites it, or gives the rejection.
    std::optional<LeaveCheck::Rejection> LeaveBox(Box which);

    std::array<QLineEdit *, BoxCount> m_boxes{};
    std::array<LVG *, PageCount> m_grids{};
    std::array<QWidget *, PageCount> m_pages{};
    std::unique_ptr<WindowBoxes> m_boxStore;
    std::array<std::unique_ptr<LvgPageGrid>, PageCount> m_pageGrids;

    // Controls, by their design names (also their object names; tests find them by name).
    QLabel *Label20 = nullptr;
    AdvButton *cmdCalculate = nullptr;
    AdvButton *CmdReset = nullptr;
    AdvButton *cmdHelp = nullptr;
    Tabrill *Tabrill1 = nullptr;
    LVG *ListView1 = nullptr;
    LVG *ListView2 = nullptr;
    LVG *ListView3 = nullptr;
    LVG *ListView4 = nullptr;
};

} // namespace Wendmoor
