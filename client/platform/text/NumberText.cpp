#include "text/NumberText.h"

#include <cmath>

namespace xumexam {

namespace {

// Adds one to a string of decimal digits.
QString incremented(QString digits)
{
    qsizetype i = digits.size() - 1;
    while (i >= 0 && digits.at(i) == QLatin1Char('9'))
        digits[i--] = QLatin1Char('0');
    if (i < 0)
        return QLatin1Char('1') + digits;
    digits[i] = QChar(digits.at(i).unicode() + 1);
    return digits;
}

} // namespace

QString NumberText::twoDecimals(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // "d.dddddddddddddde+XX": 15 significant digits and the power of ten of the first one.
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const QString digits = scientific.left(1) + scientific.mid(2, 14);
    const int exponent = scientific.mid(scientific.indexOf(QLatin1Char('e')) + 1).toInt();
    // The value in hundredths is digits x 10^shift.
    const int shift = exponent - 12;
    QString hundredths;
    if (shift >= 0) {
        hundredths = digits + QString(shift, QLatin1Char('0'));
    } else if (-shift <= digits.size()) {
        const qsizetype kept = digits.size() + shift;
        hundredths = digits.left(kept);
        if (digits.at(kept) >= QLatin1Char('5'))
            hundredths = incremented(hundredths);
    }
    while (hundredths.size() < 3)
        hundredths.prepend(QLatin1Char('0'));
    const bool isZero = hundredths.count(QLatin1Char('0')) == hundredths.size();
    const QString sign = value < 0 && !isZero ? QStringLiteral("-") : QString();
    return sign + hundredths.left(hundredths.size() - 2) + QLatin1Char('.') + hundredths.right(2);
}

qint64 NumberText::roundHalfEven(double value)
{
    // nearbyint follows the rounding mode, which is to nearest, ties to even, unless changed.
    return qint64(std::nearbyint(value));
}

} // namespace xumexam
