#pragma once

#include "Common/LeaveCheck.h"
#include "Spindlewick/core/BondSolver.h"

#include <QWidget>

class AdvButton;
class QComboBox;
class QLabel;
class QLineEdit;

// Spindlewick's only window: choose one of bond amount, term, interest rate and monthly
// payment, and Calculate solves it from the other three.
class frmSpindlewick final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmSpindlewick)

public:
    explicit frmSpindlewick(QWidget *parent = nullptr);

    // The ignore-errors switch, set at load and never cleared: a failing step is skipped.
    bool ErrVal = false;

    // The figures kept between events.
    BondSolver::Figures vars;

    // The handlers, as the controls start them.
    void Form_Load();
    void Combo1_Click();
    void cmdCalc_Click();

    // The chosen entry of Combo1, -1 when none is (the user typed into its text field).
    int Combo1ListIndex() const;
    // Choosing an entry from code runs the click, as the user's choice does.
    void setCombo1ListIndex(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void SolveSelected();
    QLineEdit *boxOf(BondSolver::Figure figure) const;
    // The leave checks: `whole` asks for a 16-bit whole number, else any number.
    static std::optional<LeaveCheck::Rejection> checkValue(const QLineEdit *box, bool whole);

    bool m_typed = false; // the user typed into Combo1's text field since the last choice

    // Controls, by their design names (also their object names; tests find them by name).
    QLabel *Label6 = nullptr;
    QComboBox *Combo1 = nullptr;
    AdvButton *cmdCalc = nullptr;
    QLabel *lblBA = nullptr;
    QLineEdit *txtBA = nullptr;
    QLabel *lblYears = nullptr;
    QLineEdit *txtYears = nullptr;
    QLabel *lblIR = nullptr;
    QLineEdit *txtIR = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *lblMP = nullptr;
    QLineEdit *txtMP = nullptr;
};
