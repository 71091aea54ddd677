#pragma once

#include "Common/DesignWidgets.h"
#include "Platform/FixedWindow.h"

// The frame of the plug-in calculator windows (their controls: Common/DesignWidgets.h; their
// leave checks: Common/LeaveCheck.h).

// A calculator window: fixed single border, no minimise or maximise button.
constexpr Qt::WindowFlags CalculatorWindowFlags = Platform::FixedWindowFlags;
// Name, caption, fixed client size in twips and the window font, Arial 8.25.
void setUpCalculatorWindow(QWidget *window, const QString &name, const QString &caption, double widthTwips,
                           double heightTwips);
