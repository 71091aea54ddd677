/*
 * Builds a fixed-size white dialog that shows the program's disclaimer. The constructor lays out a
 * heading, a subheading, a rule, a read-only borderless text area, a coloured band along the
 * bottom and an Ok button, all placed in twips through the Platform helpers. It then centres the
 * dialog and calls Form_Load, which fills the text area from the static DisclaimerText. The Ok
 * button's Click closes the dialog.
 */
#include "Varnholt/shell/frmDisclaimer.h"

#include "Common/AdvButton.h"
#include "Common/DesignWidgets.h"
#include "Platform/Colours.h"
#include "Platform/FixedWindow.h"
#include "Platform/SuiteIcon.h"
#include "Platform/Twips.h"

#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScreen>

using Platform::twipsRect;

// CustomizeWindowHint with only the title and close hints keeps the minimise and maximise buttons
// off a dialog that cannot be resized anyway.
frmDisclaimer::frmDisclaimer(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmDisclaimer"));
    setWindowIcon(Platform::suiteIcon());
    setWindowTitle(QStringLiteral("Disclaimer"));
    setFixedSize(Platform::twipsSize(7575, 3495));
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    setAutoFillBackground(true);
    // Window and Base are both set white, so the dialog's background and the text area's
    // background match.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);

    Label1 = new QLabel(QStringLiteral("Welcome!"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(designFont(QStringLiteral("Arial"), 15.75, true));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setGeometry(twipsRect(240, 120, 2175, 375));

    Label2 = new QLabel(QStringLiteral("Please read this importaint information."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label2->setGeometry(twipsRect(240, 400, 3975, 255));

    Line1 = new QFrame(this);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setFrameShape(QFrame::HLine);
    Line1->setFrameShadow(QFrame::Plain);
    // The width is written as right edge minus left: it starts at 240 and is 7200 wide, so the
    // rule ends at 7440 twips.
    Line1->setGeometry(twipsRect(240, 600, 7440 - 240, 15));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setFrameShape(QFrame::NoFrame);
    Text1->setReadOnly(true);
    Text1->setGeometry(twipsRect(240, 760, 7095, 1935));
    // Borderless on white: no inner margin, so the text lines up with the labels.
    Text1->document()->setDocumentMargin(0);

    // A label with no text or picture, used only as a filled band of the panel colour.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAutoFillBackground(true);
    QPalette strip = Image1->palette();
    strip.setColor(QPalette::Window, Platform::toQColor(PanelBackColor));
    Image1->setPalette(strip);
    // The band runs from 2880 down 615 twips to 3495, the dialog's full fixed height, across the
    // full 7575 width.
    Image1->setGeometry(twipsRect(0, 2880, 7575, 615));

    AdvButton1 = new AdvButton(QStringLiteral("Ok"), this);
    AdvButton1->setObjectName(QStringLiteral("AdvButton1"));
    AdvButton1->setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    // The button sits on the band: 3050 to 3425 twips lies within 2880 to 3495.
    AdvButton1->setTwipsGeometry(3000, 3050, 1455, 375);
    AdvButton1->setDefault(true);
    connect(AdvButton1, &AdvButton::Click, this, &frmDisclaimer::AdvButton1_Click);

    // Centred only after setFixedSize, so the centring uses the final size.
    Platform::centreOnScreen(this);

    // Runs last, because it writes into Text1, which must exist by then.
    Form_Load();
}

QString frmDisclaimer::DisclaimerText()
{
    return QStringLiteral("Marrowby Varnholt Suite is a software application which provides you with a "
                          "simple way to 'play' with different financial scenarios. ") +
           QStringLiteral("\r\n") +
           QStringLiteral("In keeping with this, a disclaimer statement which provides important "
                          "information about the use of this software is easily accessed from the menu "
                          "system . ") +
           QStringLiteral("\r\n") + QStringLiteral("The text of the disclaimer reads:  ") + QChar(u'"') +
           QStringLiteral("Though effort was made to ensure the accuracy of these calculations, there is "
                          "NO WARRANTY, expressed or implied, for the accuracy or applicability of this "
                          "information to your particular financial question.  Please consult your own "
                          "financial advisor before making any financial decision.") +
           QChar(u'"');
}

void frmDisclaimer::Form_Load()
{
    Text1->setPlainText(DisclaimerText());
}

void frmDisclaimer::AdvButton1_Click()
{
    // On a dialog shown with exec(), close() also ends that modal loop.
    close();
}
