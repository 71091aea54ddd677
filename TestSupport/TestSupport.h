#pragma once

#include "Core/CurrencyValue.h"
#include "Core/VariantTable.h"
#include "Platform/MessageBoxes.h"
#include "Platform/Shell.h"

#include <QList>
#include <QLocale>
#include <QQueue>
#include <QString>
#include <QStringList>

namespace TestSupport {

// Pins the default locale for the life of the object (en_ZA unless told otherwise) and
// puts the previous one back afterwards.
class LocaleGuard {
public:
    explicit LocaleGuard(const QLocale &locale = QLocale(QLocale::English, QLocale::SouthAfrica));
    ~LocaleGuard();
    LocaleGuard(const LocaleGuard &) = delete;
    LocaleGuard &operator=(const LocaleGuard &) = delete;

private:
    QLocale m_previous;
};

// Installed in every test program before its first test runs: a box that no test asked
// for fails the running test with the box's text, and is answered like the real box's
// Esc (the last button), so that no test ever waits on a dialog.
class FailOnMessageBox : public Platform::MessageBoxes {
public:
    Platform::MsgResult show(QWidget *owner, const Platform::MessageRequest &request) override;
    int count() const { return m_count; }

private:
    int m_count = 0;
};
// The one every test program starts with.
FailOnMessageBox &defaultMessageBoxes();

// Records every box and answers with pre-set results (OK, or the first button, when none
// is queued). Installed for the life of the object; the double it replaced comes back
// afterwards.
class ScriptedMessageBoxes : public Platform::MessageBoxes {
public:
    ScriptedMessageBoxes();
    ~ScriptedMessageBoxes() override;

    void queueAnswer(Platform::MsgResult answer) { m_answers.enqueue(answer); }
    Platform::MsgResult show(QWidget *owner, const Platform::MessageRequest &request) override;

    const QList<Platform::MessageRequest> &shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

private:
    QQueue<Platform::MsgResult> m_answers;
    QList<Platform::MessageRequest> m_shown;
    Platform::MessageBoxes *m_replaced;
};

// Records every document opened and program started; answers with `result`. The shell it
// replaced comes back afterwards.
class RecordingShell : public Platform::Shell {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };

    RecordingShell();
    ~RecordingShell() override;

    bool openDocument(QWidget *owner, const QString &pathOrAddress) override;
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingFolder) override;

    QStringList opened;
    QList<Start> started;
    bool result = true;

private:
    Platform::Shell *m_replaced;
};

} // namespace TestSupport

// A failing QCOMPARE of currency values shows them: units and the value they stand for.
char *toString(const CurrencyValue &value);
char *toString(const std::optional<CurrencyValue> &value);
// A failing QCOMPARE of tables shows their bounds and their filled cells (the first few).
char *toString(const VariantTable &table);
