#pragma once

#include <QIcon>
#include <QStringList>

namespace Platform {

// The suite's own icon (a house with a rising line), built into the library, so every
// window of every program carries it whatever folder the program runs from. Its pictures are
// decoded when something first draws it, not when a window sets it.
QIcon suiteIcon();

// The icon's files that go beside the programs: the drawing and its picture sizes.
QStringList suiteIconFileNames();

} // namespace Platform
