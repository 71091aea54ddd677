#include "TestSupport/TestSupport.h"

#include <QCoreApplication>

// Linked into every test program: the fail-fast message-box double is in place before the
// first test runs, so a box that no test expected fails it instead of waiting for a click.
namespace {
void installFailOnMessageBox()
{
    Platform::setMessageBoxes(&TestSupport::defaultMessageBoxes());
}
} // namespace

Q_COREAPP_STARTUP_FUNCTION(installFailOnMessageBox)
