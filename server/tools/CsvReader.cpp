/*
 * Splits CSV text in one forward pass. CsvReader::read() makes a Scanner for each call; its read()
 * skips empty lines and hands the rest to readRecord(), which picks readQuoted() or readPlain() by
 * a field's first character. They share the position m_at and the line count m_line. On a failure
 * the records read before it stay in the list.
 */
#include "CsvReader.h"

namespace xumexam {

namespace {

bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Reads the one line end at text[*at], CRLF counting as one.
void skipLineEnd(const QString &text, int *at)
{
    if (text.at(*at) == QLatin1Char('\r') && *at + 1 < text.size() && text.at(*at + 1) == QLatin1Char('\n'))
        ++*at;
    ++*at;
}

class Scanner
{
public:
    explicit Scanner(const QString &text) : m_text(text) {}

    bool read(QVector<CsvRecord> *records, int *errorLine, QString *error)
    {
        while (m_at < m_text.size()) {
            // This is the start of a record, so a line end here means an empty line. It gives no
            // record but still counts for the line numbers.
            if (isLineEnd(m_text.at(m_at))) {
                skipLineEnd(m_text, &m_at);
                ++m_line;
                continue;
            }
            CsvRecord record;
            record.line = m_line;
            if (!readRecord(&record.fields)) {
                *errorLine = m_errorLine;
                *error = m_error;
                return false;
            }
            records->append(record);
        }
        return true;
    }

private:
    // Reads fields up to and including the line end. After a comma the loop goes round even at the
    // end of the text, so a, gives two fields: a and an empty one.
    bool readRecord(QStringList *fields)
    {
        for (;;) {
            QString field;
            const bool ok = m_at < m_text.size() && m_text.at(m_at) == QLatin1Char('"') ? readQuoted(&field)
                                                                                        : readPlain(&field);
            if (!ok)
                return false;
            fields->append(field);
            if (m_at >= m_text.size())
                return true;
            if (m_text.at(m_at) == QLatin1Char(',')) {
                ++m_at;
                continue;
            }
            // Both field readers succeed only at a comma, a line end or the end of the text, so a
            // line end is what remains here.
            skipLineEnd(m_text, &m_at);
            ++m_line;
            return true;
        }
    }

    bool readPlain(QString *field)
    {
        const int start = m_at;
        while (m_at < m_text.size() && m_text.at(m_at) != QLatin1Char(',') && !isLineEnd(m_text.at(m_at))) {
            if (m_text.at(m_at) == QLatin1Char('"'))
                return fail(m_line, QStringLiteral("a quote inside a field that does not start with one"));
            ++m_at;
        }
        *field = m_text.mid(start, m_at - start);
        return true;
    }

    bool readQuoted(QString *field)
    {
        // An unclosed quote runs to the end of the text, so the error names the line where the
        // field opened.
        const int openingLine = m_line;
        ++m_at;
        for (;;) {
            if (m_at >= m_text.size())
                return fail(openingLine, QStringLiteral("a quoted field is not closed"));
            const QChar c = m_text.at(m_at);
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one: "a""b" gives a"b.
                if (m_at + 1 < m_text.size() && m_text.at(m_at + 1) == QLatin1Char('"')) {
                    field->append(c);
                    m_at += 2;
                    continue;
                }
                ++m_at;
                break;
            }
            // A line break inside quotes belongs to the field; CRLF counts as one line.
            const bool crBeforeLf = c == QLatin1Char('\r') && m_at + 1 < m_text.size() &&
                                    m_text.at(m_at + 1) == QLatin1Char('\n');
            if (isLineEnd(c) && !crBeforeLf)
                ++m_line;
            field->append(c);
            ++m_at;
        }
        // Spaces count as text too, so a blank between the closing quote and the comma is an
        // error.
        if (m_at < m_text.size() && m_text.at(m_at) != QLatin1Char(',') && !isLineEnd(m_text.at(m_at)))
            return fail(m_line, QStringLiteral("text after the closing quote of a field"));
        return true;
    }

    bool fail(int line, const QString &message)
    {
        m_errorLine = line;
        m_error = message;
        return false;
    }

    // Held by reference, so the text must outlive the scanner.
    const QString &m_text;
    int m_at = 0;
    int m_line = 1;
    int m_errorLine = 0;
    QString m_error;
};

} // namespace

bool CsvReader::read(const QString &text, QVector<CsvRecord> *records, int *errorLine, QString *error)
{
    records->clear();
    return Scanner(text).read(records, errorLine, error);
}

} // namespace xumexam
