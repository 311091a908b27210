// SPDX-License-Identifier: MIT
#include "regional/TimeStampQt.h"

#include <QList>

#include "regional/TimeStamp.h"

namespace {

/// One piece of a Qt date or time pattern: a run of one pattern letter, or literal text.
struct TPatternPiece {
    QChar Letter;  // null for literal text
    qsizetype Count = 0;
    QString Text;
};

/// Splits a pattern into runs of the given letters and literal text, with
/// quoted text ('' for a quote) taken literally.
QList<TPatternPiece> SplitPattern(const QString& pattern, QStringView letters) {
    QList<TPatternPiece> pieces;
    auto literal = [&pieces](const QString& s) {
        if (pieces.isEmpty() || !pieces.back().Letter.isNull()) pieces.append(TPatternPiece{});
        pieces.back().Text += s;
    };
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
                literal(QStringLiteral("'"));
                i += 2;
                continue;
            }
            const qsizetype end = pattern.indexOf(u'\'', i + 1);
            literal(pattern.mid(i + 1, end < 0 ? -1 : end - i - 1));
            i = end < 0 ? pattern.size() : end + 1;
        } else if (letters.contains(c)) {
            qsizetype n = 1;
            while (i + n < pattern.size() && pattern[i + n] == c) ++n;
            pieces.append(TPatternPiece{c, n, {}});
            i += n;
        } else {
            literal(QString(c));
            ++i;
        }
    }
    return pieces;
}

QString Quote(const QString& text) {
    QString q = text;
    q.replace(u'\'', QStringLiteral("''"));
    return u'\'' + q + u'\'';
}

QString Padded(int value, int width) {
    return QStringLiteral("%1").arg(value, width, 10, QChar(u'0'));
}

QString FormatDate(const QDate& date, const TRegionalSettings& s) {
    QString out;
    for (const TPatternPiece& p : SplitPattern(s.ShortDateFormat, u"dMy/")) {
        if (p.Letter.isNull()) {
            out += p.Text;
        } else if (p.Letter == u'/') {
            for (qsizetype k = 0; k < p.Count; ++k) out += s.DateSeparator;
        } else if (p.Letter == u'd') {
            if (p.Count <= 2)
                out += Padded(date.day(), static_cast<int>(p.Count));
            else
                out += s.Names.dayName(date.dayOfWeek(),
                                       p.Count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (p.Letter == u'M') {
            if (p.Count <= 2)
                out += Padded(date.month(), static_cast<int>(p.Count));
            else
                out += s.Names.monthName(date.month(),
                                         p.Count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
        } else if (p.Count <= 2) {
            out += Padded(date.year() % 100, 2);
        } else {
            out += QString::number(date.year());
        }
    }
    return out;
}

QString FormatTime(const QTime& time, const TRegionalSettings& s) {
    int hour = time.hour();
    QString designator;
    if (s.TwelveHour) {
        designator = hour < 12 ? s.AmDesignator : s.PmDesignator;
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    QString out = Padded(hour, s.HourLeadingZero ? 2 : 1) + s.TimeSeparator +
                  Padded(time.minute(), 2) + s.TimeSeparator + Padded(time.second(), 2);
    if (!s.TwelveHour) return out;
    return s.DesignatorFirst ? designator + u' ' + out : out + u' ' + designator;
}

/// The locale's short date pattern rewritten with '/' for its date separator
/// (the literal text between the first two fields); false when it has no field.
bool ReadDatePattern(const QString& qtPattern, TRegionalSettings& s) {
    const QList<TPatternPiece> pieces = SplitPattern(qtPattern, u"dMy");
    QString separator;
    bool anyField = false;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (!pieces[i].Letter.isNull()) {
            anyField = true;
        } else if (separator.isEmpty() && i > 0 && i + 1 < pieces.size()) {
            separator = pieces[i].Text;
        }
    }
    if (!anyField) return false;
    QString pattern;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const TPatternPiece& p = pieces[i];
        if (!p.Letter.isNull())
            pattern += QString(p.Count, p.Letter);
        else if (!separator.isEmpty() && p.Text == separator && i > 0 && i + 1 < pieces.size())
            pattern += u'/';
        else
            pattern += Quote(p.Text);
    }
    s.ShortDateFormat = pattern;
    if (!separator.isEmpty()) s.DateSeparator = separator;
    return true;
}

/// Hour, clock, separator and designator place from the locale's long time pattern.
void ReadTimePattern(const QString& qtPattern, TRegionalSettings& s) {
    const QList<TPatternPiece> pieces = SplitPattern(qtPattern, u"hHmsaApPtz");
    qsizetype hourAt = -1;
    qsizetype designatorAt = -1;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const QChar l = pieces[i].Letter;
        if (hourAt < 0 && (l == u'h' || l == u'H')) hourAt = i;
        if (designatorAt < 0 && (l == u'a' || l == u'A')) designatorAt = i;
    }
    if (hourAt < 0) return;
    const TPatternPiece& hour = pieces[hourAt];
    s.HourLeadingZero = hour.Count >= 2;
    // 'H' keeps the 24-hour clock even where the pattern shows a designator.
    s.TwelveHour = hour.Letter == u'h' && designatorAt >= 0;
    s.DesignatorFirst = s.TwelveHour && designatorAt < hourAt;
    if (hourAt + 2 < pieces.size() && pieces[hourAt + 1].Letter.isNull() &&
        pieces[hourAt + 2].Letter == u'm') {
        const QString& sep = pieces[hourAt + 1].Text;
        // Words between the fields (as in "7시 5분") are no separator.
        bool usable = !sep.isEmpty();
        for (const QChar c : sep) usable = usable && !c.isLetterOrNumber();
        if (usable) s.TimeSeparator = sep;
    }
}

}  // namespace

QString FormatTimeStamp(const QDateTime& when, const TRegionalSettings& settings) {
    QString stamp = FormatDate(when.date(), settings);
    const QTime t = when.time();
    // Milliseconds do not count: 00:00:00.999 is still midnight.
    if (t.hour() != 0 || t.minute() != 0 || t.second() != 0)
        stamp += u' ' + FormatTime(t, settings);
    return stamp;
}

TRegionalSettings RegionalSettingsFrom(const QLocale& locale) {
    TRegionalSettings s;
    if (locale.language() == QLocale::C) return s;
    s.Names = locale;
    ReadDatePattern(locale.dateFormat(QLocale::ShortFormat), s);
    ReadTimePattern(locale.timeFormat(QLocale::LongFormat), s);
    if (const QString am = locale.amText(); !am.isEmpty()) s.AmDesignator = am;
    if (const QString pm = locale.pmText(); !pm.isEmpty()) s.PmDesignator = pm;
    return s;
}

TRegionalSettings SystemRegionalSettings() {
    return RegionalSettingsFrom(QLocale::system());
}

std::string LoadTimeStamp(std::chrono::system_clock::time_point When) {
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(When.time_since_epoch()).count());
    return FormatTimeStamp(at, SystemRegionalSettings()).toUtf8().toStdString();
}
