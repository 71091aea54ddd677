#pragma once

#include <QStringList>

class QHeaderView;

namespace TestSupport {

// The headings of a list's header that cannot be read in full, measured with the header's font:
// the heading's words, laid into lines no wider than the room the style gives the section's
// label (a word wider than that room taking as many lines as it fills), must not take more
// lines than the label's height holds. Hidden sections and sections of width 0 are passed over.
QStringList unreadableHeadings(const QHeaderView *header);

} // namespace TestSupport
