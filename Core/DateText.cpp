#include "Core/DateText.h"

#include "Core/NumberText.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

namespace DateText {

namespace {

// A format whose numeric day and month also take one digit ("dd/MM" reads "1/2").
QString oneOrTwoDigits(QString format)
{
    static const QRegularExpression twoDigitDay(QStringLiteral("(?<!d)dd(?!d)"));
    static const QRegularExpression twoDigitMonth(QStringLiteral("(?<!M)MM(?!M)"));
    static const QRegularExpression twoDigitHour(QStringLiteral("(?<![Hh])([Hh])\\1(?![Hh])"));
    format.replace(twoDigitDay, QStringLiteral("d"));
    format.replace(twoDigitMonth, QStringLiteral("M"));
    format.replace(twoDigitHour, QStringLiteral("\\1"));
    return format;
}

// The long format without its weekday ("dddd, d MMMM yyyy" as "d MMMM yyyy").
QString withoutWeekday(QString format)
{
    static const QRegularExpression weekday(QStringLiteral("d{3,4}[,.]?\\s*"));
    return format.remove(weekday).trimmed();
}

QString withFullYear(QString format)
{
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return format;
}

// The locale's date formats to read with, its own short form first.
QStringList localeDateFormats(const QLocale &locale)
{
    QStringList formats;
    const auto add = [&formats](const QString &format) {
        if (!format.isEmpty() && !formats.contains(format))
            formats.append(format);
    };
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    const QString longFormat = locale.dateFormat(QLocale::LongFormat);
    for (const QString &format : {withFullYear(shortFormat), longFormat, withoutWeekday(longFormat)}) {
        const QString relaxed = oneOrTwoDigits(format);
        add(relaxed);
        // Month names in full and short both read.
        if (relaxed.contains(QLatin1String("MMMM")))
            add(QString(relaxed).replace(QLatin1String("MMMM"), QLatin1String("MMM")));
        else if (relaxed.contains(QLatin1String("MMM")))
            add(QString(relaxed).replace(QLatin1String("MMM"), QLatin1String("MMMM")));
    }
    return formats;
}

std::optional<QDate> readDate(const QString &text)
{
    // The locale's short form as the program writes it (two-digit years included).
    if (const auto exact = NumberText::parseDate(text))
        return exact;
    const QLocale locale;
    for (const QString &format : localeDateFormats(locale)) {
        const QDate date = locale.toDate(text, format);
        if (date.isValid())
            return date;
    }
    // A two-digit year with a one-digit day or month ("1.2.26"), in the century that
    // NumberText::parseDate gives it.
    if (const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
        !shortFormat.contains(QLatin1String("yyyy"))) {
        const QDate date = locale.toDate(text, oneOrTwoDigits(shortFormat));
        if (date.isValid())
            return date.year() < 1930 ? date.addYears(100) : date;
    }
    // ISO 8601 and the form the program's own designs use.
    for (const QString &format : {QStringLiteral("yyyy-M-d"), QStringLiteral("yyyy/M/d")}) {
        const QDate date = QLocale::c().toDate(text, format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

QString withoutZone(QString format)
{
    static const QRegularExpression zone(QStringLiteral("\\s*\\bt+\\b\\s*"));
    return format.remove(zone).trimmed();
}

std::optional<QTime> readTime(const QString &text)
{
    const QLocale locale;
    QStringList formats;
    for (const QString &format : {withoutZone(locale.timeFormat(QLocale::LongFormat)),
                                  withoutZone(locale.timeFormat(QLocale::ShortFormat))})
        formats.append(oneOrTwoDigits(format));
    formats << QStringLiteral("H:mm:ss") << QStringLiteral("H:mm") << QStringLiteral("h:mm:ss AP")
            << QStringLiteral("h:mm AP");
    for (const QLocale &each : {locale, QLocale::c()}) {
        for (const QString &format : std::as_const(formats)) {
            const QTime time = each.toTime(text, format);
            if (time.isValid())
                return time;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<Value> read(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (const auto date = readDate(trimmed))
        return Value{*date, std::nullopt};
    // A time of day after the date: the date is what stands before one of the blanks.
    for (qsizetype blank = trimmed.indexOf(u' '); blank > 0; blank = trimmed.indexOf(u' ', blank + 1)) {
        const auto time = readTime(trimmed.mid(blank + 1).trimmed());
        if (!time)
            continue;
        if (const auto date = readDate(trimmed.left(blank).trimmed()))
            return Value{*date, time};
    }
    return std::nullopt;
}

QString general(const Value &value)
{
    QString text = NumberText::date(value.date);
    if (value.time && *value.time != QTime(0, 0)) {
        const QLocale locale;
        text += u' ' + locale.toString(*value.time, withoutZone(locale.timeFormat(QLocale::LongFormat)));
    }
    return text;
}

} // namespace DateText
