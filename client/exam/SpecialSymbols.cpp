/*
 * Keeps the fixed table of symbol groups and joins it into the text that the panel shows.
 */
#include "SpecialSymbols.h"

#include <QStringList>

namespace SpecialSymbols {

const QVector<Group> &groups()
{
    // Built at the first call and kept for the rest of the run, so the reference handed out stays
    // valid.
    static const QVector<Group> all = {
        {QStringLiteral("分數"), QStringLiteral("¼ ½ ¾ ⅓ ⅔ ⅕ ⅖ ⅗ ⅘ ⅙ ⅚ ⅛ ⅜")},
        {QStringLiteral("箭頭"), QStringLiteral("⇀ ↼ ⇆ ➔")},
        {QStringLiteral("單位"), QStringLiteral("℃ ℉ ㎎ ㎏ ㎜ ㎝ ㎞ ㎡ ㏄ ㏎ ㏑ ㏒ ㏕ °")},
        {QStringLiteral("上標"), QStringLiteral("⁰ ¹ ² ³ ⁴ ⁵ ⁶ ⁷ ⁸ ⁹ ⁺ ⁻ ⁼ ⁽ ⁾ ⁿ")},
        {QStringLiteral("下標"), QStringLiteral("₀ ₁ ₂ ₃ ₄ ₅ ₆ ₇ ₈ ₉ ₊ ₋ ₌ ₍ ₎ ₐ ₑ ₒ ₓ ₔ")},
        {QStringLiteral("數字標序"), QStringLiteral("① ② ③ ④ ⑤ ⑥ ⑦ ⑧ ⑨ ⑩")},
        {QStringLiteral("拉丁符號"), QStringLiteral("α β χ δ ε η γ ι κ λ μ ν ω π ψ θ ξ ζ υ € £ ∆")},
        {QStringLiteral("數學運算"), QStringLiteral("∫ ∬ ∭ ∞ ≥ ≤ ≠ ＝ ± ∧ ∩∪ √ ∛ ∜ ∑ ∵ ƒ")},
        {QStringLiteral("商標  男女"), QStringLiteral("® © ™ ♀♂")},
    };
    return all;
}

QString text()
{
    QStringList lines;
    // Heading and symbols go in as two entries, so the nine groups make 18 lines; join() puts a
    // break between lines and none after the last.
    for (const Group &group : groups())
        lines << group.heading << group.symbols;
    return lines.join(QLatin1Char('\n'));
}

} // namespace SpecialSymbols
