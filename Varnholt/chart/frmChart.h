#pragma once

#include "Varnholt/calculator/core/ChartState.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class AdvButton;
class MSChart;
class QCheckBox;
class QComboBox;
class QLabel;

// Gives a chart an array and labels its series, series 1 first (the strip and the window).
void putOnChart(MSChart &chart, const VariantTable &data, const QStringList &labels);

// The enlarged chart: a modeless window of fixed size with the chart, a list of chart types
// and a "3D Chart" box. It reads the shared chart arrays and ChartKind when it opens and when
// one of its buttons puts an array on it; it never changes them, nor the strip.
class frmChart final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmChart)

public:
    explicit frmChart(std::shared_ptr<const Calculator::ChartState> state, QWidget *parent = nullptr);

    // "Zoom +" of the main window: re-sizes the two schedule arrays to PaymentCount rows (kept
    // as they are while PaymentCount is below 1), then shows the window, or brings the open one
    // to the front unchanged.
    static frmChart *zoom(const std::shared_ptr<Calculator::ChartState> &state);
    // The open window, if any.
    static frmChart *openWindow();

    // The chart type of `position` in the 2-D or the 3-D list; -1 where the list has none.
    static int chartTypeAt(int position, bool threeD);

private:
    void Form_Load();
    // On a screen area too low for the window and its frame, the chart gives up what is
    // missing (at most half its height) and the buttons over its foot move up with it.
    void FitScreen();
    void Combo1_Click();
    void Check1_Click();
    void showKind(int kind);
    // Fills the list without a selection of its own: only a selection set afterwards runs
    // the list's Click.
    void fillCombo(bool threeD);
    void selectPosition(int position);

    std::shared_ptr<const Calculator::ChartState> m_state;
    bool m_filling = false;

    static QPointer<frmChart> s_open;

    // Controls, by their design names (also their object names; tests find them by name).
    QLabel *Label1 = nullptr;
    QComboBox *Combo1 = nullptr;
    QCheckBox *Check1 = nullptr;
    MSChart *MSChart1 = nullptr;
    AdvButton *AdvButton1 = nullptr; // "Close"
    AdvButton *AdvButton2 = nullptr; // "Bal vs Acc Int"
    AdvButton *AdvButton3 = nullptr; // "Int vs Principal"
    AdvButton *AdvButton4 = nullptr; // "Prop vs Other"
};
