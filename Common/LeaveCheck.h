#pragma once

#include <QFont>
#include <QObject>
#include <functional>

class QLineEdit;
class QWidget;

// A text box's leave check: runs when the box loses the focus to another control of its
// window, not when the whole window loses it (another program, or a message box opening).
// While one check of a window runs, the focus moves it makes (back to its own box) start no
// other check of that window.
class LeaveCheck : public QObject {
    Q_OBJECT
public:
    using Check = std::function<void()>;

    // Installs the check on `box`; the box owns it.
    static LeaveCheck *install(QLineEdit *box, Check check);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    LeaveCheck(QLineEdit *box, Check check);
    Check m_check;
};

// The design's font where the system has it, else Arial (or what stands in for it).
QFont designFont(const QString &family, double points, bool bold = false);

// Puts a window in the middle of the primary screen's available area.
void centreOnScreen(QWidget *window);
