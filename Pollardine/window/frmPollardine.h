#pragma once

#include "Common/LeaveCheck.h"

#include <QWidget>

class AdvButton;
class LVG;
class QLabel;
class QLineEdit;

// Pollardine's only window: spare cash invested at one yearly rate set against the same sum
// owed at another, year by year, in a five-column table.
class frmPollardine final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmPollardine)

public:
    explicit frmPollardine(QWidget *parent = nullptr);

    // The ignore-errors switch, set at load and never cleared: a failing step is skipped.
    bool ErrChecking = false;

    // The handlers, as the controls start them.
    void Form_Load();
    void cmdCalculate_Click();
    void CmdReset_Click();
    void cmdHelp_Click();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void InitCalculator();
    void CalculateTable();
    void setDefaults();
    // The leave checks: a text that is no number is refused; txtYears also checks its range.
    static std::optional<LeaveCheck::Rejection> checkNumber(const QLineEdit *box);
    std::optional<LeaveCheck::Rejection> txtYears_LostFocus();

    // Controls, by their design names (also their object names; tests find them by name).
    QLabel *Label7 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *txtInterestD = nullptr;
    QLabel *Label4 = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *txtInterestI = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *txtAC = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *txtYears = nullptr;
    AdvButton *cmdCalculate = nullptr;
    AdvButton *CmdReset = nullptr;
    AdvButton *cmdHelp = nullptr;
    LVG *ListView1 = nullptr;
};
