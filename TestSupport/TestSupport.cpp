/*
 * Implements the test doubles and the QTest printers. The locale guard, the scripted boxes and the
 * recording shell each take over on construction and put back what was there before on
 * destruction. Nested objects therefore restore correctly only when destroyed in reverse order of
 * creation, as scoped objects are. The fail-fast box is a single shared object whose count keeps
 * growing over the whole run.
 */
#include "TestSupport/TestSupport.h"

#include <QTest>

namespace TestSupport {

// The member initialiser reads the previous default before the body replaces it, so the destructor
// restores what was in force.
LocaleGuard::LocaleGuard(const QLocale &locale) : m_previous(QLocale())
{
    QLocale::setDefault(locale);
}

LocaleGuard::~LocaleGuard()
{
    QLocale::setDefault(m_previous);
}

namespace {
// A scripted box's answer when none is queued: the first button of the set, so YesNoCancel gives
// Yes.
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

Platform::MsgResult FailOnMessageBox::show(QWidget *, const Platform::MessageRequest &request)
{
    ++m_count;
    // qFail records the failure and returns, so the box still needs an answer: the last button, so
    // the caller carries on as if Esc were pressed.
    QTest::qFail(
        qPrintable(QStringLiteral("Unexpected message box \"%1\": %2").arg(request.title, request.text)),
        __FILE__, __LINE__);
    switch (request.buttons) {
    case Platform::MsgButtons::Ok: return Platform::MsgResult::Ok;
    case Platform::MsgButtons::OkCancel:
    case Platform::MsgButtons::YesNoCancel:
    case Platform::MsgButtons::RetryCancel: return Platform::MsgResult::Cancel;
    case Platform::MsgButtons::YesNo: return Platform::MsgResult::No;
    case Platform::MsgButtons::AbortRetryIgnore: return Platform::MsgResult::Ignore;
    }
    return Platform::MsgResult::Cancel;
}

FailOnMessageBox &defaultMessageBoxes()
{
    // Made on first call and shared by the startup function and every test that reads its count.
    static FailOnMessageBox boxes;
    return boxes;
}

ScriptedMessageBoxes::ScriptedMessageBoxes() : m_replaced(Platform::installedMessageBoxes())
{
    Platform::setMessageBoxes(this);
}

ScriptedMessageBoxes::~ScriptedMessageBoxes()
{
    Platform::setMessageBoxes(m_replaced);
}

Platform::MsgResult ScriptedMessageBoxes::show(QWidget *, const Platform::MessageRequest &request)
{
    m_shown.append(request);
    // Queued answers are used in order, one per box; once the queue is empty, each box gets its
    // first button.
    return m_answers.isEmpty() ? firstButton(request.buttons) : m_answers.dequeue();
}

QStringList ScriptedMessageBoxes::texts() const
{
    QStringList result;
    for (const auto &request : m_shown)
        result.append(request.text);
    return result;
}

RecordingShell::RecordingShell() : m_replaced(Platform::installedShell())
{
    Platform::setShell(this);
}

RecordingShell::~RecordingShell()
{
    Platform::setShell(m_replaced);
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

char *toString(const CurrencyValue &value)
{
    // The value to four decimals beside its raw units; QTest frees the returned buffer.
    return QTest::toString(
        QStringLiteral("%1 (%2 units)").arg(QString::number(value.toDouble(), 'f', 4)).arg(value.units()));
}

char *toString(const std::optional<CurrencyValue> &value)
{
    return value ? toString(*value) : qstrdup("no value");
}

char *toString(const VariantTable &table)
{
    // Every valid cell is counted, but only the first twelve in row-major order are printed, with
    // " ..." after them. Invalid cells are skipped as Empty. Strings are quoted so that leading
    // spaces show.
    constexpr int ShownCells = 12;
    QStringList cells;
    int filled = 0;
    for (int row = 1; row <= table.rows(); ++row) {
        for (int column = 1; column <= table.columns(); ++column) {
            const QVariant value = table.cell(row, column);
            if (!value.isValid())
                continue;
            if (++filled <= ShownCells) {
                const QString text =
                    value.typeId() == QMetaType::QString ? u'"' + value.toString() + u'"' : value.toString();
                cells << QStringLiteral("(%1,%2)=%3").arg(row).arg(column).arg(text);
            }
        }
    }
    QString text = QStringLiteral("%1 x %2").arg(table.rows()).arg(table.columns());
    if (filled == 0)
        text += QStringLiteral(", all Empty");
    else
        text += QStringLiteral(", %1 filled: ").arg(filled) + cells.join(u' ') +
                (filled > ShownCells ? QStringLiteral(" ...") : QString());
    return qstrdup(text.toUtf8().constData());
}
