#pragma once

#include <QDialog>

#include <optional>

class AdvButton;
class QLabel;
class QPlainTextEdit;

// What the wizard asks the viewer to show: its DocKind ("TERMS", anything else the readme),
// whether the terms were agreed to already, and the installer's folder with the documents.
struct DocumentRequest {
    QString packageFolder;
    QString docKind;
    bool termsAgreed = false;
};

// The document viewer: the terms, which the user agrees to or declines, or the readme.
// It knows nothing of the wizard: the user's answer to the terms goes out as a signal.
class frmDocReader final : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(frmDocReader)

public:
    frmDocReader(QWidget *owner, DocumentRequest request);

    // The load handler: chooses the document by the request's DocKind and reads it.
    void Form_Load();

    // The file of a document in the installer's folder.
    static QString documentPath(const QString &packageFolder, const QString &name);
    // A document's lines as the viewer shows them; nullopt when it cannot be read.
    static std::optional<QString> readDocument(const QString &path);

signals:
    // "I AGREE": the terms are agreed to (the viewer then closes).
    void termsAgreed();
    // "I DECLINE", confirmed: the installation ends.
    void termsDeclined();

private:
    void cmdAgree_Click();
    void cmdDecline_Click();
    void cmdClose_Click();

    DocumentRequest m_request;
    QLabel *Label1 = nullptr;
    QPlainTextEdit *txtDoc = nullptr;
    AdvButton *cmdAgree = nullptr;
    AdvButton *cmdDecline = nullptr;
    AdvButton *cmdClose = nullptr;
};
