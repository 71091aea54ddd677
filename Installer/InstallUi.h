#pragma once

#include <QString>
#include <QStringList>

namespace Installer {

// What the install engine asks of the wizard's page 3 and of the user. The wizard puts
// its controls behind it; tests record every call.
class InstallUi {
public:
    virtual ~InstallUi() = default;
    virtual void setTask(const QString &text) = 0;        // the task label
    virtual void setBar(int value) = 0;                   // the progress bar, 0 to 100
    virtual void setPercentText(const QString &text) = 0; // the percent label
    virtual void setNextEnabled(bool enabled) = 0;
    virtual void setPreviousEnabled(bool enabled) = 0;
    virtual void showPage(int page) = 0; // hides the other pages
    // A question with the information icon and Yes and No; true for Yes.
    virtual bool askYesNo(const QString &title, const QString &text) = 0;
    // A message with the critical icon and OK.
    virtual void showError(const QString &title, const QString &text) = 0;
    // Loads a banner picture; false when it cannot be loaded (the old one stays).
    virtual bool loadBanner(const QString &path) = 0;
    // Lets the window process pending events; false when the user chose to end meanwhile.
    virtual bool yield() = 0;
};

// Starting the launch map's programs and opening its documents. Never a shell command line.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool startProgram(const QString &program, const QStringList &arguments,
                              const QString &workingFolder) = 0;
    // Opens a document with the desktop's default handler.
    virtual bool openDocument(const QString &path) = 0;
};

// Detached processes: programs by their argument vector, documents through xdg-open.
class DetachedLauncher : public Launcher {
public:
    bool startProgram(const QString &program, const QStringList &arguments,
                      const QString &workingFolder) override;
    bool openDocument(const QString &path) override;
};

} // namespace Installer
