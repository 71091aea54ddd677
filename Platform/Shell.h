#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

class QWidget;

namespace Platform {

// Opening documents and web addresses with the desktop's own handler, and starting
// programs. Every program goes through this, so tests can record what was opened.
class Shell {
public:
    virtual ~Shell() = default;
    // A file path or a web address, opened with the default handler. Returns whether the
    // desktop accepted it; most callers do not look.
    virtual bool openDocument(QWidget *owner, const QString &pathOrAddress) = 0;
    // Starts a program directly with an argument vector (never through a shell command
    // line) and does not wait for it.
    virtual bool startProgram(const QString &program, const QStringList &arguments = {},
                              const QString &workingFolder = QString()) = 0;
};

Shell &shell();
// Installs a double (not owned); nullptr restores the desktop shell.
void setShell(Shell *replacement);
// The double installed now; nullptr while the desktop shell is in use.
Shell *installedShell();

class DesktopShell : public Shell {
public:
    // What openDocument hands the desktop: a text with a scheme ("http:", "mailto:") is an
    // address as it stands; anything else is a file, a relative name inside the program
    // folder ("help/Help.htm").
    static QUrl documentUrl(const QString &pathOrAddress);

    // Hands the document to the desktop's opener and returns at once. Where there is no
    // opener, or it ends with a failure, one message box says what could not be opened and
    // why (from the event loop, once the opener has ended); success stays silent. Returns
    // whether an opener was started.
    bool openDocument(QWidget *owner, const QString &pathOrAddress) override;
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingFolder) override;

    // What became of an opener: its exit status (0: opened; xdg-open's 1 to 4 are failures)
    // or one of these.
    static constexpr int NoOpener = -1;      // it could not be started
    static constexpr int OpenerCrashed = -2; // it ended on a signal
    using OpenerFinished = std::function<void(int status)>;

protected:
    // Starts the desktop's opener for the address without waiting for it; `finished` runs
    // from the event loop once it has ended. False (and `finished` never runs) when there is
    // no opener to start.
    virtual bool launch(const QUrl &url, OpenerFinished finished);
    // The opener: a program name looked up on the PATH, or a path.
    virtual QString opener() const;
};

// The message shown when nothing could open `url`.
QString noOpenerText(const QUrl &url);
// The message shown when the opener of `url` ended with `status` (NoOpener: noOpenerText);
// empty for success.
QString openerFailureText(const QUrl &url, int status);

} // namespace Platform
