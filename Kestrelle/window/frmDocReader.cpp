/*
 * A fixed-size dialog that shows either the terms or the readme from the installer's folder, with
 * buttons to match the request. The constructor only builds the widgets; Form_Load must run before
 * showing, because it picks the document, the label text and which buttons show, then fills the
 * text through documentPath and readDocument. Agreeing emits termsAgreed and accepts, and Close
 * accepts. Declining asks for confirmation and then only emits termsDeclined, leaving the owner to
 * end the run.
 */
#include "Kestrelle/window/frmDocReader.h"

#include "Common/AdvButton.h"
#include "Common/DesignWidgets.h"
#include "Installer/FileOps.h"
#include "Installer/SetupScript.h"
#include "Platform/FixedWindow.h"
#include "Platform/MessageBoxes.h"
#include "Platform/SuiteIcon.h"
#include "Platform/Twips.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>

namespace {
const QString TermsFile = QStringLiteral("TermsAndConditions.txt");
const QString ReadmeFile = QStringLiteral("Readme.txt");
} // namespace

frmDocReader::frmDocReader(QWidget *owner, DocumentRequest request)
    : QDialog(owner), m_request(std::move(request))
{
    setObjectName(QStringLiteral("frmDocReader"));
    setWindowIcon(Platform::suiteIcon());
    setWindowTitle(QStringLiteral("TERMS AND CONDITIONS"));
    setWindowFlags(Platform::FixedWindowFlags | Qt::Dialog);
    setFont(arialFont(8.25));
    setFixedSize(Platform::twipsSize(8535, 5895));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // The background picture: a dark blue field under the white heading.
    palette.setColor(QPalette::Window, QColor(0, 51, 102));
    setPalette(palette);

    Label1 = new QLabel(QStringLiteral("Please read these terms and conditions carefully."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Platform::twipsRect(360, 240, 7935, 255));
    Label1->setFont(arialFont(9.75));
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    txtDoc = new QPlainTextEdit(this);
    txtDoc->setObjectName(QStringLiteral("txtDoc"));
    txtDoc->setGeometry(Platform::twipsRect(240, 960, 8055, 3975));
    txtDoc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtDoc->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    txtDoc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    cmdAgree = new AdvButton(QStringLiteral("I AGREE to the terms and conditions!"), this);
    cmdAgree->setObjectName(QStringLiteral("cmdAgree"));
    cmdAgree->setTwipsGeometry(240, 5400, 3855, 375);
    cmdDecline = new AdvButton(QStringLiteral("I DECLINE the terms and conditions!"), this);
    cmdDecline->setObjectName(QStringLiteral("cmdDecline"));
    cmdDecline->setTwipsGeometry(4440, 5400, 3855, 375);
    cmdClose = new AdvButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setTwipsGeometry(240, 5160, 8055, 375);
    cmdClose->hide();

    connect(cmdAgree, &AdvButton::Click, this, &frmDocReader::cmdAgree_Click);
    connect(cmdDecline, &AdvButton::Click, this, &frmDocReader::cmdDecline_Click);
    connect(cmdClose, &AdvButton::Click, this, &frmDocReader::cmdClose_Click);
}

// Adds a separator only when the folder lacks one: "pkg" gives "pkg/Readme.txt", "pkg\" gives
// "pkg\Readme.txt", and an empty folder gives "/Readme.txt".
QString frmDocReader::documentPath(const QString &packageFolder, const QString &name)
{
    if (packageFolder.endsWith(u'/') || packageFolder.endsWith(u'\\'))
        return packageFolder + name;
    return packageFolder + u'/' + name;
}

std::optional<QString> frmDocReader::readDocument(const QString &path)
{
    // A document lies directly in the package folder; a pipe there is no document.
    const Core::FileReadResult read = Installer::readPackageFile(path, QFileInfo(path).absolutePath());
    if (!read.ok())
        return std::nullopt;
    const QByteArray &bytes = read.data;
    // Line by line as written, each line followed by a line break; a closing line break
    // of the file makes no extra empty line.
    QString text = Installer::decodeScriptText(bytes);
    // Only CRLF pairs are joined, so a lone CR stays in the text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    // "a\nb\n" splits to ["a","b",""] and shows as "a\nb\n", while "a\nb" also shows as "a\nb\n".
    // An empty file gives an empty string rather than nullopt.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    QString shown;
    for (const QString &line : std::as_const(lines))
        shown += line + u'\n';
    return shown;
}

void frmDocReader::Form_Load()
{
    txtDoc->setReadOnly(true);
    // Close replaces the Agree button in the footer, overriding the place the constructor gave it.
    cmdClose->move(cmdAgree->pos());
    QString name;
    // An exact, case-sensitive match, so "terms" or an empty kind shows the readme.
    const bool terms = m_request.docKind == QLatin1String("TERMS");
    if (!terms) {
        Label1->setText(QStringLiteral("ReadMe"));
        cmdClose->show();
        cmdAgree->hide();
        cmdDecline->hide();
        name = ReadmeFile;
    } else {
        // Terms agreed earlier are shown read-only: the user can only close the viewer.
        if (m_request.termsAgreed) {
            cmdClose->show();
            cmdAgree->hide();
            cmdDecline->hide();
            Label1->setText(QStringLiteral("You have already agreed to these terms and conditions."));
        } else {
            Label1->setText(QStringLiteral("Please read these terms and conditions carefully."));
            cmdClose->hide();
            cmdAgree->show();
            cmdDecline->show();
        }
        name = TermsFile;
    }
    // Cleared first, so a repeated Form_Load never shows the old text under the error message.
    txtDoc->clear();
    const std::optional<QString> text = readDocument(documentPath(m_request.packageFolder, name));
    if (text) {
        txtDoc->setPlainText(*text);
        return;
    }
    // Nothing to read means nothing to agree to: only declining (or closing) is left.
    if (terms && !m_request.termsAgreed) {
        Label1->setText(QStringLiteral("The terms and conditions could not be found."));
        cmdAgree->hide();
    } else if (!terms) {
        Label1->setText(QStringLiteral("ReadMe could not be found."));
    }
    txtDoc->setPlainText(QStringLiteral("The file ") + name +
                         QStringLiteral(" is missing from the installer's folder or cannot be read."));
}

void frmDocReader::cmdAgree_Click()
{
    // Only this viewer's copy of the request changes. The owner learns of it through the signal.
    m_request.termsAgreed = true;
    emit termsAgreed();
    accept();
}

void frmDocReader::cmdDecline_Click()
{
    const Platform::MsgResult answer = Platform::showMessage(
        this,
        QStringLiteral("Declining these terms and conditions will mean installation will terminate.") +
            QStringLiteral("\r\n Are you sure?"),
        Platform::MsgButtons::YesNo, Platform::MsgIcon::Question, QStringLiteral("Are you sure?"));
    // The dialog stays open on either answer: after Yes it is up to the receiver of the signal to
    // end the run, and after No both buttons remain.
    if (answer == Platform::MsgResult::Yes)
        emit termsDeclined();
}

void frmDocReader::cmdClose_Click()
{
    accept();
}
