#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace Core {

// What a line that holds nothing but blanks gives.
enum class BlankLines {
    EmptyItem, // one empty item, as the setup script and list readers expect
    Skip,      // nothing
};

// Reads a text file item by item: a comma ends an item unless it stands inside double
// quotes, a line end (CR LF, LF or CR) ends an item, blanks before an item are skipped and
// the quotes round a quoted item are dropped.
//
// In detail: an unquoted item loses its trailing blanks; a quoted item keeps everything
// between its quotes (commas, blanks and line ends included) and whatever follows its
// closing quote up to the next comma or line end is dropped; a quote that is never closed
// runs to the end of the text. Two commas in a row give an empty item, and so does a comma
// at the end of a line or of the text; the line end after the last line gives no item.
class TextItemReader {
public:
    explicit TextItemReader(QString text, BlankLines blankLines = BlankLines::EmptyItem);

    // The next item, or nullopt at the end of the text.
    std::optional<QString> next();
    bool atEnd() const;

private:
    QString m_text;
    qsizetype m_position = 0;
    BlankLines m_blankLines = BlankLines::EmptyItem;
    bool m_itemAfterComma = false; // a comma was read, so one more item follows
};

// All items of a text, in order.
QStringList readTextItems(const QString &text, BlankLines blankLines = BlankLines::EmptyItem);

} // namespace Core
