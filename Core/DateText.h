#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <optional>

// Dates as people type them into a box, and the text a box shows for them.
namespace DateText {

// A typed date, with the time of day when one was typed.
struct Value {
    QDate date;
    std::optional<QTime> time;
};

// Reads a date in the locale's short or long format (day and month with one digit or two,
// the long format with or without its weekday, month names in full or short), as ISO
// yyyy-MM-dd or as yyyy/MM/dd, each optionally followed by a time of day (the locale's
// short or long time, or H:mm[:ss] with or without AM/PM). The locale's own reading comes
// first, so a text that two forms read as different days takes the locale's. Anything
// else, an impossible date included, is nullopt.
std::optional<Value> read(const QString &text);

// The general date text: the short date (NumberText::date), then the long time without its
// time zone when the value has a time of day other than midnight.
QString general(const Value &value);

} // namespace DateText
