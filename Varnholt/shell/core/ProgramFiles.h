#pragma once

#include "Core/FileAccess.h"

#include <QString>

// How Varnholt reads its own files (the settings, the two lists, the affiliate files and the
// logo): a regular file, also through a link to one, since a user may keep a file elsewhere
// and link it in. A pipe, device or folder, at the path or behind a link, is never read.
// Writes replace a link with a regular file and never write through it (Core::replaceFile).
inline Core::FileReadResult readProgramFile(const QString &path, qint64 limit,
                                            Core::OverLimit overLimit = Core::OverLimit::Refuse)
{
    return Core::readRegularFile(path, limit, overLimit, Core::Links::FollowToRegular);
}
