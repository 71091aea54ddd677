#pragma once

#include "Platform/Environment.h"
#include "TestSupport/TestSupport.h"
#include "Varnholt/calculator/RepaymentCalculator.h"
#include "Varnholt/shell/frmMain.h"

#include <QDate>
#include <QTemporaryDir>
#include <memory>

// Varnholt's main window after its start-up, under en_ZA with today fixed at 2010/07/15, in a
// temporary program folder, with every message box recorded and answered.
class CalculatorFixture {
public:
    CalculatorFixture()
    {
        Platform::setProgramFolder(folder.path());
        Platform::setToday(QDate(2010, 7, 15));
        window = std::make_unique<frmMain>();
        window->showDisclaimer = [] {};
        window->Form_Load();
    }
    ~CalculatorFixture()
    {
        window.reset();
        Platform::setToday(QDate());
        Platform::setProgramFolder(QString());
    }

    // A control of the window by its design name; a missing one ends the test run.
    template <typename T> T *control(const char *name) const
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qFatal("no control %s", name);
        return found;
    }
    RepaymentCalculator *calculator() const { return window->findChild<RepaymentCalculator *>(); }

    TestSupport::LocaleGuard locale;
    TestSupport::ScriptedMessageBoxes boxes;
    QTemporaryDir folder;
    std::unique_ptr<frmMain> window;
};
