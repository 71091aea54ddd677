/*
 * Routes every message box through one replaceable MessageBoxes object: messageBoxes returns an
 * installed double or a QtMessageBoxes built on first use, and showMessage packs its arguments
 * into a MessageRequest for it. The Qt implementation builds a modal QMessageBox with its own
 * captioned buttons, runs it, and maps the clicked button back to a MsgResult.
 */
#include "Platform/MessageBoxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace Platform {

namespace {
MessageBoxes *installedBoxes = nullptr;

// MsgIcon::None, and any value not listed, gives no icon.
QMessageBox::Icon toQtIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Exclamation: return QMessageBox::Warning;
    case MsgIcon::Critical: return QMessageBox::Critical;
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}
} // namespace

MessageBoxes &messageBoxes()
{
    // Built on first call and kept for the process; while a double is installed, the double is
    // returned instead and this one stays untouched.
    static QtMessageBoxes realBoxes;
    return installedBoxes ? *installedBoxes : realBoxes;
}

void setMessageBoxes(MessageBoxes *boxes)
{
    installedBoxes = boxes;
}

MessageBoxes *installedMessageBoxes()
{
    return installedBoxes;
}

MsgResult showMessage(QWidget *owner, const QString &text, MsgButtons buttons, MsgIcon icon,
                      const QString &title)
{
    return messageBoxes().show(owner, MessageRequest{title, text, icon, buttons});
}

MsgResult QtMessageBoxes::show(QWidget *owner, const MessageRequest &request)
{
    QMessageBox box(owner);
    box.setIcon(toQtIcon(request.icon));
    box.setWindowTitle(request.title.isEmpty() ? QApplication::applicationName() : request.title);
    box.setText(request.text);

    struct Choice {
        QString caption;
        MsgResult result;
    };
    QList<Choice> choices;
    switch (request.buttons) {
    case MsgButtons::Ok: choices = {{QStringLiteral("OK"), MsgResult::Ok}}; break;
    case MsgButtons::OkCancel:
        choices = {{QStringLiteral("OK"), MsgResult::Ok}, {QStringLiteral("Cancel"), MsgResult::Cancel}};
        break;
    case MsgButtons::YesNo:
        choices = {{QStringLiteral("&Yes"), MsgResult::Yes}, {QStringLiteral("&No"), MsgResult::No}};
        break;
    case MsgButtons::YesNoCancel:
        choices = {{QStringLiteral("&Yes"), MsgResult::Yes},
                   {QStringLiteral("&No"), MsgResult::No},
                   {QStringLiteral("Cancel"), MsgResult::Cancel}};
        break;
    case MsgButtons::RetryCancel:
        choices = {{QStringLiteral("&Retry"), MsgResult::Retry},
                   {QStringLiteral("Cancel"), MsgResult::Cancel}};
        break;
    case MsgButtons::AbortRetryIgnore:
        choices = {{QStringLiteral("&Abort"), MsgResult::Abort},
                   {QStringLiteral("&Retry"), MsgResult::Retry},
                   {QStringLiteral("&Ignore"), MsgResult::Ignore}};
        break;
    }

    QList<QPair<QAbstractButton *, MsgResult>> buttons;
    for (const Choice &choice : choices) {
        // Every button takes ActionRole with its own caption, so the result comes from the button
        // pointer rather than from a standard-button code; the '&' marks the letter of its Alt
        // shortcut.
        QPushButton *button = box.addButton(choice.caption, QMessageBox::ActionRole);
        buttons.append({button, choice.result});
    }
    // The first choice is the default: OK for OkCancel, Yes for YesNoCancel.
    box.setDefaultButton(qobject_cast<QPushButton *>(buttons.first().first));
    // Closing the box with Esc or its close box answers like the last button, as the
    // desktop's own boxes do (Cancel or No where there is one).
    box.setEscapeButton(buttons.last().first);
    box.exec();
    for (const auto &[button, result] : buttons) {
        if (box.clickedButton() == button)
            return result;
    }
    // Reached only if no listed button was clicked; it answers like the last button, matching the
    // Escape choice.
    return buttons.last().second;
}

} // namespace Platform
