#pragma once

// The install engine's window and launcher, silent, for the installer's benchmarks.

#include "Installer/InstallUi.h"

class QuietUi : public Installer::InstallUi {
public:
    void setTask(const QString &) override {}
    void setBar(int) override {}
    void setPercentText(const QString &) override {}
    void setNextEnabled(bool) override {}
    void setPreviousEnabled(bool) override {}
    void showPage(int) override {}
    bool askYesNo(const QString &, const QString &) override { return true; }
    void showError(const QString &, const QString &) override {}
    // Always reports the banner as not loaded.
    bool loadBanner(const QString &) override { return false; }
    bool yield() override { return true; }
};

class NoLauncher : public Installer::Launcher {
public:
    bool startProgram(const QString &, const QStringList &, const QString &) override { return true; }
    bool openDocument(const QString &) override { return true; }
};
