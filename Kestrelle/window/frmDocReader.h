#pragma once

#include <QDialog>

#include <optional>

class AdvButton;
class QLabel;
class QPlainTextEdit;
class frmWelcome;

// The document viewer: the terms, which the user agrees to or declines, or the readme.
// Which one it shows and whether the terms were agreed to are the wizard's.
class frmDocReader final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmDocReader)

public:
    explicit frmDocReader(frmWelcome *wizard);

    // The load handler: chooses the document by the wizard's DocKind and reads it.
    void Form_Load();

    // The file of a document in the installer's folder.
    static QString documentPath(const QString &packageFolder, const QString &name);
    // A document's lines as the viewer shows them; nullopt when it cannot be read.
    static std::optional<QString> readDocument(const QString &path);

private:
    void cmdAgree_Click();
    void cmdDecline_Click();
    void cmdClose_Click();

    frmWelcome *m_wizard;
    QLabel *Label1 = nullptr;
    QPlainTextEdit *txtDoc = nullptr;
    AdvButton *cmdAgree = nullptr;
    AdvButton *cmdDecline = nullptr;
    AdvButton *cmdClose = nullptr;
};
