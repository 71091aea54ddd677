#pragma once

#include <QPushButton>

// The push button of every window: caption, font, border style, enabled state,
// visibility, position and its Click.
class AdvButton : public QPushButton {
    Q_OBJECT
public:
    explicit AdvButton(QWidget *parent = nullptr);
    AdvButton(const QString &caption, QWidget *parent = nullptr);

    QString Caption() const;
    void setCaption(const QString &caption);

    int BorderStyle() const;
    void setBorderStyle(int style); // 0 flat, 1 raised

    // Position and size in twips, as the designs give them.
    void setTwipsGeometry(double left, double top, double width, double height);

signals:
    void Click();
};
