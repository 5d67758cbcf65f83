/*
 * Brings both sides of a comparison to one form, so that outer spaces or ASCII case do not decide
 * a mark.
 */
#include "CheckMarks.h"

#include "FillAnswerLine.h"
#include "text/Trim.h"

namespace {

// Folding stops at a to z: "b" matches "B", while "é" and "É" stay different.
QString comparable(const QString &text)
{
    QString result = xumexam::Trim(text);
    for (QChar &c : result) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return result;
}

} // namespace

namespace CheckMarks {

QString keyLine(int blank, const QString &key)
{
    return FillAnswerLine::compose(blank, key);
}

bool fillRight(const QString &studentLine, const QString &keyLine)
{
    return comparable(studentLine) == comparable(keyLine);
}

bool choiceRight(const QString &key, const QString &answer)
{
    return comparable(key) == comparable(answer);
}

} // namespace CheckMarks
