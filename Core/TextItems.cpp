/*
 * Splits text into items separated by commas and line ends. TextItemReader::next moves a position
 * through the text and returns one item per call, or nullopt once the text is used up;
 * readTextItems gathers every item into a list. A flag set when a comma is consumed makes a
 * trailing comma yield one more empty item, and atEnd honours that flag. The BlankLines setting
 * decides whether a blank line gives an empty item or is skipped.
 */
#include "Core/TextItems.h"

#include <utility>

namespace Core {

namespace {
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isLineEnd(QChar c)
{
    return c == u'\r' || c == u'\n';
}
} // namespace

TextItemReader::TextItemReader(QString text, BlankLines blankLines)
    : m_text(std::move(text)), m_blankLines(blankLines)
{
}

bool TextItemReader::atEnd() const
{
    // A comma just consumed still owes an item, even when the position is already at the end of
    // the text.
    if (m_itemAfterComma)
        return false;
    if (m_blankLines == BlankLines::EmptyItem)
        return m_position >= m_text.size();
    // When blank lines are skipped, a rest made only of blanks and line ends would make next()
    // return nullopt.
    for (qsizetype i = m_position; i < m_text.size(); ++i) {
        if (!isBlank(m_text[i]) && !isLineEnd(m_text[i]))
            return false;
    }
    return true;
}

std::optional<QString> TextItemReader::next()
{
    const qsizetype size = m_text.size();
    // Steps over the comma or line end at the position, if any; CR LF is one line end.
    const auto takeDelimiter = [&] {
        if (m_position >= size)
            return;
        const QChar c = m_text[m_position++];
        if (c == u',')
            m_itemAfterComma = true;
        else if (c == u'\r' && m_position < size && m_text[m_position] == u'\n')
            ++m_position;
    };

    for (;;) {
        if (m_position >= size && !m_itemAfterComma)
            return std::nullopt;
        // The flag is read and cleared here: "a," yields "a", then "", then nullopt.
        const bool afterComma = std::exchange(m_itemAfterComma, false);

        while (m_position < size && isBlank(m_text[m_position]))
            ++m_position;

        if (m_position >= size || isLineEnd(m_text[m_position])) {
            // Nothing before the line end: the empty item a comma promised, or a blank line.
            takeDelimiter();
            if (afterComma || m_blankLines == BlankLines::EmptyItem)
                return QString();
            continue;
        }

        // A quoted item runs to the next quote, commas and line ends included, and is returned
        // untrimmed.
        if (m_text[m_position] == u'"') {
            const qsizetype open = m_position + 1;
            const qsizetype close = m_text.indexOf(u'"', open);
            // With no closing quote, the whole rest of the text is the item.
            if (close < 0) {
                m_position = size;
                return m_text.mid(open);
            }
            QString item = m_text.mid(open, close - open);
            m_position = close + 1;
            // Any text between the closing quote and the delimiter is dropped.
            while (m_position < size && m_text[m_position] != u',' && !isLineEnd(m_text[m_position]))
                ++m_position;
            takeDelimiter();
            return item;
        }

        const qsizetype start = m_position;
        while (m_position < size && m_text[m_position] != u',' && !isLineEnd(m_text[m_position]))
            ++m_position;
        qsizetype end = m_position;
        // Trailing blanks are trimmed here; leading ones were already skipped above.
        while (end > start && isBlank(m_text[end - 1]))
            --end;
        QString item = m_text.mid(start, end - start);
        takeDelimiter();
        return item;
    }
}

QStringList readTextItems(const QString &text, BlankLines blankLines)
{
    QStringList items;
    TextItemReader reader(text, blankLines);
    while (auto item = reader.next())
        items.append(*item);
    return items;
}

} // namespace Core
