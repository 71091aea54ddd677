#pragma once

#include <QLabel>

// A label that answers a click, as the footer links of the main window do.
class ClickLabel : public QLabel {
    Q_OBJECT
public:
    explicit ClickLabel(const QString &caption, QWidget *parent = nullptr);

signals:
    // A left-button press and release on the label.
    void Click();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_pressed = false;
};
