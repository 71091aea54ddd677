#pragma once

#include <QDialog>

class AdvButton;
class QFrame;
class QLabel;
class QPlainTextEdit;

// The disclaimer: shown modally on the first run and from Help > "&Disclaimer".
class frmDisclaimer final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmDisclaimer)

public:
    explicit frmDisclaimer(QWidget *parent = nullptr);

    // The three paragraphs of Text1, joined by CR LF, spacing as the program has always
    // shown it.
    static QString DisclaimerText();

private:
    void Form_Load();
    void AdvButton1_Click();

    // Controls, by their design names (also their object names; tests find them by name).
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QFrame *Line1 = nullptr;
    QPlainTextEdit *Text1 = nullptr;
    QLabel *Image1 = nullptr;
    AdvButton *AdvButton1 = nullptr;
};
