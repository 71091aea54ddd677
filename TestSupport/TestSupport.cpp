#include "TestSupport/TestSupport.h"

namespace TestSupport {

LocaleGuard::LocaleGuard(const QLocale &locale) : m_previous(QLocale())
{
    QLocale::setDefault(locale);
}

LocaleGuard::~LocaleGuard()
{
    QLocale::setDefault(m_previous);
}

namespace {
Platform::MsgResult firstButton(Platform::MsgButtons buttons)
{
    using Platform::MsgButtons;
    using Platform::MsgResult;
    switch (buttons) {
    case MsgButtons::Ok:
    case MsgButtons::OkCancel: return MsgResult::Ok;
    case MsgButtons::YesNo:
    case MsgButtons::YesNoCancel: return MsgResult::Yes;
    case MsgButtons::RetryCancel: return MsgResult::Retry;
    case MsgButtons::AbortRetryIgnore: return MsgResult::Abort;
    }
    return MsgResult::Ok;
}
} // namespace

ScriptedMessageBoxes::ScriptedMessageBoxes()
{
    Platform::setMessageBoxes(this);
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    Platform::setMessageBoxes(nullptr);
}

Platform::MsgResult ScriptedMessageBoxes::show(QWidget *, const Platform::MessageRequest &request)
{
    m_shown.append(request);
    return m_answers.isEmpty() ? firstButton(request.buttons) : m_answers.dequeue();
}

QStringList ScriptedMessageBoxes::texts() const
{
    QStringList result;
    for (const auto &request : m_shown)
        result.append(request.text);
    return result;
}

RecordingShell::RecordingShell()
{
    Platform::setShell(this);
}

RecordingShell::~RecordingShell()
{
    Platform::setShell(nullptr);
}

bool RecordingShell::openDocument(QWidget *, const QString &pathOrAddress)
{
    opened.append(pathOrAddress);
    return result;
}

bool RecordingShell::startProgram(const QString &program, const QStringList &arguments,
                                  const QString &workingFolder)
{
    started.append({program, arguments, workingFolder});
    return result;
}

} // namespace TestSupport
