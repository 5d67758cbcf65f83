#include "DemoClass.h"

#include <numeric>
#include <QRandomGenerator>

namespace xumexam {

namespace {

QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

const char *const kSurnames[] = {"陳", "林", "黃", "張", "李", "王", "吳", "劉", "蔡", "楊",
                                 "許", "鄭", "謝", "郭", "洪", "曾", "邱", "廖", "賴", "周"};
const char *const kGivenNames[] = {"冠宇", "怡君", "承翰", "雅筑", "柏翰", "詩涵", "宗翰", "佳蓉",
                                   "家豪", "欣怡", "俊傑", "思妤", "彥廷", "宜庭", "品睿", "子晴"};

// What the weaker papers write in each blank besides the key.
const char *const kWrongFills[][2] = {
    {"2", "3"}, {"硫酸", "胃蛋白酶"}, {"白蛋白", "肌紅素"}, {"氣管", "十二指腸"}, {"砧骨", "鎚骨"}};

// Essay answers from the thorough to the thin, for the three questions.
const char *const kEssays[][3] = {
    {"竇房結自發產生衝動，經心房傳至房室結，房室結延遲傳導使心房先收縮；再經希氏束、左右束支，"
     "最後由浦金氏纖維迅速傳遍心室肌，使心室同步收縮。",
     "肩關節由肱骨頭與肩胛骨關節盂構成，關節盂淺而小、關節囊鬆弛，以活動度換取穩定度，"
     "主要靠旋轉肌袖穩定，因此容易向前下方脫臼。",
     "腎元由腎小體(腎絲球與鮑氏囊)及腎小管組成；尿液形成經過過濾、再吸收與分泌三個步驟。"},
    {"竇房結是節律點，衝動經房室結、希氏束、束支到浦金氏纖維，使心室收縮。",
     "肩關節是球窩關節，關節盂很淺，周圍韌帶較弱，所以容易脫臼。",
     "腎元包括腎絲球、鮑氏囊和腎小管；步驟是過濾、再吸收、分泌。"},
    {"心臟的傳導由竇房結開始，然後到心室。", "肩關節活動範圍大，所以容易脫臼。", "腎元會過濾血液形成尿液。"},
};

} // namespace

QVector<DemoAccount> DemoClass::students()
{
    QVector<DemoAccount> students;
    for (int i = 0; i < Size; ++i) {
        const int surname = (i * 7) % int(std::size(kSurnames));
        const int given = (i * 5 + i / 16) % int(std::size(kGivenNames));
        // No password: the class's rows are there to be checked and analysed, not to log in with.
        students << DemoAccount{QString::number(4102001 + i),
                                u(kSurnames[surname]) + u(kGivenNames[given]),
                                1,
                                QString(),
                                u("醫學系"),
                                QStringLiteral("B%1").arg(20001 + i)};
    }
    return students;
}

QVector<DemoSitting> DemoClass::midterm(const QStringList &keys)
{
    QRandomGenerator random(20241008);
    const QString letters = QStringLiteral("ABCD");
    const QStringList fillKeys = DemoContent::fillAnswers();
    const QVector<DemoEssay> essays = DemoContent::essays();
    // Each item's own ease: most are fair, a few hard, one nearly everyone gets.
    QVector<double> ease;
    for (int i = 0; i < keys.size(); ++i)
        ease << (i == 0 ? 0.35 : (i % 7 == 3 ? -0.3 : (random.bounded(40) - 15) / 100.0));

    QVector<DemoSitting> sittings;
    const QVector<DemoAccount> students = DemoClass::students();
    for (int s = 0; s < students.size(); ++s) {
        DemoSitting sitting;
        sitting.student = students[s];
        sitting.version = 1 + (s * 7) % 30;
        // Ability from 0.3 to 0.98, most of the class in the middle; every tenth student weak.
        const double ability = s % 10 == 9 ? 0.3 + random.bounded(20) / 100.0
                                           : 0.6 + (random.bounded(20) + random.bounded(20)) / 100.0;
        for (int i = 0; i < keys.size(); ++i) {
            const QChar key = keys[i].isEmpty() ? QChar(u'A') : keys[i].at(0);
            const double chance = qBound(0.05, ability + ease[i], 0.99);
            QString answer;
            if (random.generateDouble() < chance)
                answer = key;
            else if (random.bounded(12) != 0)
                answer = letters.at((letters.indexOf(key) + 1 + int(random.bounded(3))) % 4);
            sitting.choices << answer;
            // A plain item takes 20 to 90 seconds, longer for the weak and for a hard item; one in a
            // dozen is left open past the three minutes a view counts for.
            int ms = int((20 + random.bounded(70)) * (1.6 - ability) * (1.2 - ease[i]) * 1000) +
                     int(random.bounded(1000));
            if (random.bounded(12) == 0)
                ms = 180000 + int(random.bounded(60000));
            sitting.viewMilliseconds << ms;
        }
        for (int k = 0; k < fillKeys.size(); ++k) {
            const double roll = random.generateDouble();
            if (roll < ability)
                sitting.fills << fillKeys[k];
            else if (roll < ability + (1 - ability) * 0.7)
                sitting.fills << u(kWrongFills[k % 5][random.bounded(2)]);
            else
                sitting.fills << QString();
        }
        const int depth = ability > 0.8 ? 0 : (ability > 0.6 ? 1 : 2);
        for (int q = 0; q < essays.size(); ++q)
            sitting.essays << u(kEssays[depth][q % 3]);
        // The last dozen papers wait for their essays to be graded.
        if (s < students.size() - 12) {
            for (int q = 0; q < essays.size(); ++q) {
                const double share =
                    qBound(0.0, ability - 0.05 * depth + (random.bounded(21) - 10) / 100.0, 1.0);
                sitting.essayPoints << qRound(share * essays[q].points);
            }
        }
        // Handed in a little after the last item, and never before the 30 minutes a hand-in waits for.
        const qint64 viewed =
            std::accumulate(sitting.viewMilliseconds.cbegin(), sitting.viewMilliseconds.cend(), qint64(0));
        sitting.minutes = qBound(30, int(viewed / 60000) + 2 + int(random.bounded(5)), 60);
        sittings << sitting;
    }
    return sittings;
}

} // namespace xumexam
