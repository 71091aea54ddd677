#pragma once

#include <QString>

class QWidget;

namespace Platform {

enum class MsgIcon { None, Information, Exclamation, Critical, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class MsgResult { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct MessageRequest {
    QString title; // empty: the box carries no title of its own (the program's name shows)
    QString text;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
};

// Every message box of every program goes through this, so tests can answer them.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MsgResult show(QWidget *owner, const MessageRequest &request) = 0;
};

// The boxes in use: the real modal boxes unless a test has installed a double.
MessageBoxes &messageBoxes();
// Installs a double (not owned); nullptr restores the real boxes.
void setMessageBoxes(MessageBoxes *boxes);
// The double installed now; nullptr while the real boxes are in use.
MessageBoxes *installedMessageBoxes();

// Shorthand in the order the programs pass the parts: text, buttons and icon, title.
MsgResult showMessage(QWidget *owner, const QString &text, MsgButtons buttons = MsgButtons::Ok,
                      MsgIcon icon = MsgIcon::None, const QString &title = QString());

// The modal Qt boxes.
class QtMessageBoxes : public MessageBoxes {
public:
    MsgResult show(QWidget *owner, const MessageRequest &request) override;
};

} // namespace Platform
