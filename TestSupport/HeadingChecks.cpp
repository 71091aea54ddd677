/*
 * Finds the header sections whose text would not fit in them. For each shown section it asks the
 * header's style for the label rectangle, works out how many lines of the header's font fit in
 * that rectangle's height, and compares that with the lines a greedy word wrap at the label's
 * width takes.
 */
#include "TestSupport/HeadingChecks.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QStyle>
#include <QStyleOptionHeader>
#include <algorithm>
#include <cmath>

namespace TestSupport {

namespace {

// Greedy wrap: a word joins the present line when it fits after one space, else it opens a new
// line and spans ceil(width/room) lines, its remainder becoming the width used. With room 100, a
// 250-px word takes 3 lines and leaves 50 used. Empty or all-space text gives 0.
int linesTaken(const QString &text, const QFontMetrics &metrics, int room)
{
    int lines = 0;
    int used = 0; // width taken on the present line
    const int blank = metrics.horizontalAdvance(u' ');
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        const int width = metrics.horizontalAdvance(word);
        if (used > 0 && used + blank + width <= room) {
            used += blank + width;
            continue;
        }
        // The word starts a line and fills as many as it needs.
        const int pieces = std::max(1, int(std::ceil(double(width) / room)));
        lines += pieces;
        used = width - (pieces - 1) * room;
    }
    return lines;
}

} // namespace

QStringList unreadableHeadings(const QHeaderView *header)
{
    QStringList unreadable;
    const QFontMetrics metrics(header->font());
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical) || header->sectionSize(logical) == 0)
            continue;
        const QString text = header->model()->headerData(logical, header->orientation()).toString();
        QStyleOptionHeader option;
        option.initFrom(header);
        option.section = logical;
        option.text = text;
        option.rect = QRect(0, 0, header->sectionSize(logical), header->height());
        const QRect label = header->style()->subElementRect(QStyle::SE_HeaderLabel, &option, header);
        // Integer division drops a part line: a 40-px label with 15-px spacing holds 2 lines.
        const int lines = label.height() / metrics.lineSpacing();
        // The width test comes first, so linesTaken never divides by a room of 0 or less.
        if (label.width() <= 0 || linesTaken(text, metrics, label.width()) > lines)
            unreadable.append(QStringLiteral("%1 (%2 px)").arg(text).arg(label.width()));
    }
    return unreadable;
}

} // namespace TestSupport
