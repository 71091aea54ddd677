#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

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

    // Where the desktop has no program to open it (no xdg-open, no handler), says so in
    // one message box instead of failing without a word.
    bool openDocument(QWidget *owner, const QString &pathOrAddress) override;
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingFolder) override;

protected:
    // Hands the address to the desktop's opener; false when none took it.
    virtual bool launch(const QUrl &url);
};

// The message shown when nothing could open `url`.
QString noOpenerText(const QUrl &url);

} // namespace Platform
