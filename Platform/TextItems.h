#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace Platform {

// Reads a text file item by item: a comma ends an item unless it stands inside double
// quotes, a line end (CR LF, LF or CR) ends an item, blanks before an item are skipped and
// the quotes round a quoted item are dropped.
class TextItemReader {
public:
    explicit TextItemReader(QString text);

    // The next item, or nullopt at the end of the text.
    std::optional<QString> next();
    bool atEnd() const;

private:
    QString m_text;
    qsizetype m_position = 0;
};

// All items of a text, in order.
QStringList readTextItems(const QString &text);

} // namespace Platform
