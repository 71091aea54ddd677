/*
 * Checks that DateText::read accepts a date as a user types it in the current default locale, and
 * that DateText::general rewrites the result as a box then shows it. Each row of
 * readAndRewrite_data pairs a locale, the typed text and the expected shown text. An empty shown
 * text means read must give no value. readAndRewrite installs the row's locale with a LocaleGuard
 * before reading, so both calls see that locale, then checks refusal and rewrite.
 */
#include "Core/DateText.h"
#include "TestSupport/TestSupport.h"

#include <QTest>

// Dates as users type them, read in four locales, and the text a box then shows.
class tst_DateText : public QObject {
    Q_OBJECT
private slots:
    void readAndRewrite_data();
    void readAndRewrite();
};

void tst_DateText::readAndRewrite_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // empty: refused

    const QLocale za(QLocale::English, QLocale::SouthAfrica);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const QLocale c = QLocale::c();
    const QLocale gb(QLocale::English, QLocale::UnitedKingdom);

    // en_ZA: short yyyy/MM/dd, long "dddd, dd MMMM yyyy".
    QTest::newRow("za short") << za << "2004/01/01"
                              << "2004/01/01";
    // One-digit day and month are read and then padded, because the en_ZA short form has two-digit
    // fields.
    QTest::newRow("za one-digit day and month") << za << "2004/1/1"
                                                << "2004/01/01";
    // A time without seconds gains ":00" in the rewrite.
    QTest::newRow("za with a time") << za << "2004/01/01 10:00"
                                    << "2004/01/01 10:00:00";
    QTest::newRow("za with seconds") << za << "2004/1/1 9:05:07"
                                     << "2004/01/01 09:05:07";
    // A time of exactly midnight is dropped, so "00:00" rewrites as the plain date, unlike the
    // 10:00 row above.
    QTest::newRow("za midnight shows no time") << za << "2004/01/01 00:00"
                                               << "2004/01/01";
    // The ISO form is read in every locale tested, and it is rewritten in the locale's own short
    // form.
    QTest::newRow("za ISO") << za << "2026-12-14"
                            << "2026/12/14";
    QTest::newRow("za ISO with a time") << za << "2026-12-14 23:59"
                                        << "2026/12/14 23:59:00";
    QTest::newRow("za short month name") << za << "14 Dec 2026"
                                         << "2026/12/14";
    QTest::newRow("za full month name") << za << "14 December 2026"
                                        << "2026/12/14";
    QTest::newRow("za long with weekday") << za << "Monday, 14 December 2026"
                                          << "2026/12/14";
    QTest::newRow("za blanks around") << za << "  2026/12/14  "
                                      << "2026/12/14";
    QTest::newRow("za 30 February") << za << "2004/02/30"
                                    << "";
    // In en_ZA, day-first slashed text has no reading in the year-first short form, so it is
    // refused rather than guessed.
    QTest::newRow("za day-first slashes") << za << "01/02/2026"
                                          << "";
    QTest::newRow("za hour 25") << za << "2004/01/01 25:00"
                                << "";
    // A time with no date is refused.
    QTest::newRow("za time alone") << za << "10:00"
                                   << "";
    // Text after a valid date makes the whole input refused, not cut short.
    QTest::newRow("za trailing text") << za << "2004/01/01 soon"
                                      << "";
    QTest::newRow("za letters") << za << "soon"
                                << "";
    QTest::newRow("za empty") << za << ""
                              << "";

    // en_US: short M/d/yy (written with four-digit years), long "dddd, MMMM d, yyyy".
    QTest::newRow("us short") << us << "12/14/2026"
                              << "12/14/2026";
    // The en_US short form is M/d, so leading zeros are dropped, and the year is always written in
    // four digits; the row below shows 26 becoming 2026.
    QTest::newRow("us leading zeros") << us << "01/02/2026"
                                      << "1/2/2026";
    QTest::newRow("us two-digit year") << us << "1/2/26"
                                       << "1/2/2026";
    // The year-first slashed form is read in en_US, de_DE, C and en_GB alike.
    QTest::newRow("us design form") << us << "2004/01/01"
                                    << "1/1/2004";
    QTest::newRow("us ISO") << us << "2026-12-14"
                            << "12/14/2026";
    QTest::newRow("us long") << us << "December 14, 2026"
                             << "12/14/2026";
    QTest::newRow("us short month name") << us << "Dec 14, 2026"
                                         << "12/14/2026";
    QTest::newRow("us time with PM") << us << "12/14/2026 10:30 PM"
                                     << "12/14/2026 10:30:00 PM";
    // A 24-hour time is read in en_US and rewritten with AM/PM: 22:30 becomes 10:30:00 PM.
    QTest::newRow("us 24-hour time") << us << "12/14/2026 22:30"
                                     << "12/14/2026 10:30:00 PM";
    // Month 14 cannot exist in M/d, so day-first text is refused.
    QTest::newRow("us day-first") << us << "14/12/2026"
                                  << "";

    // de_DE: short dd.MM.yy, long "dddd, d. MMMM yyyy".
    QTest::newRow("de short") << de << "01.02.2026"
                              << "01.02.2026";
    QTest::newRow("de one digit") << de << "1.2.2026"
                                  << "01.02.2026";
    QTest::newRow("de two-digit year") << de << "1.2.26"
                                       << "01.02.2026";
    QTest::newRow("de long") << de << "14. Dezember 2026"
                             << "14.12.2026";
    QTest::newRow("de ISO") << de << "2026-12-14"
                            << "14.12.2026";
    QTest::newRow("de design form") << de << "2004/01/01"
                                    << "01.01.2004";
    QTest::newRow("de with a time") << de << "14.12.2026 10:00"
                                    << "14.12.2026 10:00:00";
    // A day the month lacks is refused, as with 30 February in en_ZA.
    QTest::newRow("de 31 February") << de << "31.02.2026"
                                    << "";

    // C: short "d MMM yyyy".
    QTest::newRow("C short") << c << "1 Mar 2027"
                             << "1 Mar 2027";
    QTest::newRow("C design form") << c << "2027/03/01"
                                   << "1 Mar 2027";
    QTest::newRow("C ISO") << c << "2027-03-01"
                           << "1 Mar 2027";
    QTest::newRow("C full month name") << c << "1 March 2027"
                                       << "1 Mar 2027";
    QTest::newRow("C with a time") << c << "2027/03/01 8:15"
                                   << "1 Mar 2027 08:15:00";
    // The C locale reads no slashed day-first form.
    QTest::newRow("C slashes day first") << c << "01/03/2027"
                                         << "";

    // Day first in the locale: its reading wins.
    QTest::newRow("gb day first") << gb << "01/02/2026"
                                  << "01/02/2026";
    // Year-first text in en_GB still reads as year, month, day: 2026/02/01 is 1 February, shown
    // day-first.
    QTest::newRow("gb design form") << gb << "2026/02/01"
                                    << "01/02/2026";
}

void tst_DateText::readAndRewrite()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // The guard lives until the end of the slot, so read and general both run under the row's
    // locale.
    const TestSupport::LocaleGuard guard(locale);
    const auto value = DateText::read(typed);
    // A refusal is a missing value, not an empty string, so this one compare covers both the
    // accepting and the refusing rows.
    QCOMPARE(value.has_value(), !shown.isEmpty());
    // general runs only on a value; refusing rows end after the compare above.
    if (value)
        QCOMPARE(DateText::general(*value), shown);
}

QTEST_GUILESS_MAIN(tst_DateText)
#include "tst_DateText.moc"
