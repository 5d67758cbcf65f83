/*
 * Supplies the fixed text of the demo campus, from people and courses to exam items and a practice
 * bank, built afresh on every call. Item texts sit in constant tables of UTF-8 literals, and small
 * helpers turn them into the Qt structures callers receive. The parts refer to one another through
 * repeated literals, not shared constants: courses and the click log name account ids, accounts
 * and practice subjects name departments, so an edit in one place must be carried to the others.
 * Only midtermViews computes anything, and it uses plain arithmetic instead of chance, so equal
 * keys give an equal log.
 */
#include "DemoContent.h"

namespace xumexam {

namespace {

// The literals must reach the compiler as UTF-8. fromUtf8 reports no error for invalid bytes, so a
// source saved in another code page would give garbled text without a failure.
QString u(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The tables below fill these fields by position, and all have the same type, so two swapped cells
// still compile. The answer is the letter of the right choice, not its text.
struct ItemText
{
    const char *question, *a, *b, *c, *d, *answer;
};

struct BankText
{
    ItemText item;
    const char *explanation, *chapter;
};

// The choices must go in from a to d, because the answer letter counts on that order: "C" means
// choices[2], which is "206 塊" for the question on the number of bones. Nothing here checks that
// the letter fits.
DemoChoiceItem choiceItem(const ItemText &t)
{
    return {u(t.question), {u(t.a), u(t.b), u(t.c), u(t.d)}, u(t.answer)};
}

// The array is taken by reference so that its length is part of the type; a table can gain or lose
// rows with no count to keep in step.
template <size_t N> QVector<DemoChoiceItem> choiceItems(const ItemText (&texts)[N])
{
    QVector<DemoChoiceItem> items;
    for (const ItemText &t : texts)
        items << choiceItem(t);
    return items;
}

template <size_t N> QVector<DemoBankItem> bankItems(const BankText (&texts)[N])
{
    QVector<DemoBankItem> items;
    for (const BankText &t : texts)
        items << DemoBankItem{choiceItem(t.item), u(t.explanation), u(t.chapter)};
    return items;
}

const ItemText kMidterm[] = {
    {"人體最大的器官是下列何者？", "肝臟", "皮膚", "肺臟", "小腸", "B"},
    {"成人的骨骼通常共有幾塊？", "186 塊", "196 塊", "206 塊", "216 塊", "C"},
    {"心臟中將血液打入主動脈的腔室是？", "右心房", "右心室", "左心房", "左心室", "D"},
    {"下列何者屬於上肢的骨骼？", "股骨", "脛骨", "肱骨", "腓骨", "C"},
    {"人體最長的骨頭是？", "股骨", "肱骨", "脛骨", "橈骨", "A"},
    {"橫膈由下列哪一條神經支配？", "迷走神經", "膈神經", "肋間神經", "副神經", "B"},
    {"胰島素由胰臟的哪一種細胞分泌？", "α 細胞", "β 細胞", "δ 細胞", "腺泡細胞", "B"},
    {"下列何者不是消化道的一部分？", "食道", "胃", "脾臟", "十二指腸", "C"},
    {"腎臟的基本功能單位是？", "腎小管", "腎元", "集尿管", "腎盂", "B"},
    {"肺泡與微血管之間交換氣體的方式是？", "主動運輸", "擴散", "胞吞作用", "過濾", "B"},
    {"頭顱骨中唯一可以活動的骨頭是？", "上頜骨", "顴骨", "下頜骨", "額骨", "C"},
    {"股四頭肌的主要作用是？", "屈膝", "伸膝", "內收大腿", "足底屈", "B"},
    {"將缺氧血由心臟送往肺臟的血管是？", "主動脈", "肺動脈", "肺靜脈", "上腔靜脈", "B"},
    {"負責平衡與動作協調的腦部構造是？", "大腦", "小腦", "延腦", "下視丘", "B"},
    {"人體的頸椎通常有幾節？", "5 節", "7 節", "12 節", "4 節", "B"},
    {"下列何者為內分泌腺？", "汗腺", "唾液腺", "甲狀腺", "淚腺", "C"},
    {"紅血球的主要功能是？", "凝血", "運送氧氣", "吞噬細菌", "產生抗體", "B"},
    {"膽汁由哪一個器官製造？", "膽囊", "胰臟", "肝臟", "胃", "C"},
    {"下列哪一塊骨頭屬於骨盆？", "肩胛骨", "髂骨", "胸骨", "鎖骨", "B"},
    {"角膜屬於眼球的哪一層？", "纖維層(外層)", "血管層(中層)", "神經層(內層)", "水晶體", "A"},
    {"聲帶位於哪一個器官內？", "咽", "喉", "氣管", "支氣管", "B"},
    {"人體含量最多的細胞外液是？", "血漿", "組織間液", "淋巴液", "腦脊髓液", "B"},
    {"連結肌肉與骨骼的構造是？", "韌帶", "肌腱", "軟骨", "筋膜", "B"},
    {"負責產生精子的器官是？", "前列腺", "副睪", "睪丸", "儲精囊", "C"},
    {"三尖瓣位於哪兩個腔室之間？", "左心房與左心室", "右心房與右心室", "左心室與主動脈", "右心室與肺動脈",
     "B"},
    {"正中神經受損時最可能出現的手部變形是？", "垂腕", "猿手", "爪形手", "足下垂", "B"},
    {"人體吸收營養的主要部位是？", "胃", "小腸", "大腸", "食道", "B"},
};

const ItemText kQuiz[] = {
    {"正常成人靜止時的心跳約為每分鐘多少次？", "30–40 次", "60–100 次", "120–140 次", "150–180 次", "B"},
    {"神經細胞的靜止膜電位主要由哪一種離子決定？", "鈉離子", "鉀離子", "鈣離子", "氯離子", "B"},
    {"血液中負責凝血的是？", "紅血球", "白血球", "血小板", "白蛋白", "C"},
    {"使血糖下降的激素是？", "升糖素", "胰島素", "腎上腺素", "皮質醇", "B"},
    {"抗利尿激素主要作用於腎臟的哪一部位？", "腎絲球", "近曲小管", "亨耳氏環", "集尿管", "D"},
    {"呼吸的主要調控中樞位於？", "大腦皮質", "小腦", "延腦", "脊髓", "C"},
    {"肌肉收縮時與肌鈣蛋白結合的離子是？", "鈉離子", "鉀離子", "鈣離子", "鎂離子", "C"},
    {"正常人體的核心體溫約為？", "35°C", "37°C", "39°C", "41°C", "B"},
    {"下列何者會使瞳孔放大？", "副交感神經興奮", "交感神經興奮", "強光照射", "看近物", "B"},
    {"胃酸由胃的哪一種細胞分泌？", "主細胞", "壁細胞", "黏液細胞", "G 細胞", "B"},
};

// These items describe the exam system itself, so they must change with it. The first one's
// answer, four choices, holds because choiceItem gives each item exactly four.
const ItemText kRehearsal[] = {
    {"本系統的選擇題每題有幾個選項？", "2 個", "3 個", "4 個", "5 個", "C"},
    {"想標記還不確定的題目，應使用哪一項功能？", "輔助作答註記", "繳交試卷", "離開", "重新登入", "A"},
    {"想一次檢視所有題目的作答情形，應按哪一個按鈕？", "下一題", "✎瀏覽作答", "最後題", "填充題", "B"},
    {"考試長度 30 分鐘以上時，開考後至少多久才能繳交試卷？", "10 分鐘", "20 分鐘", "30 分鐘", "隨時", "C"},
    {"考試中電腦當機時應該怎麼做？", "自行重新開機後離開", "舉手請監考人員協助", "換到別的座位", "放棄考試",
     "B"},
};

// The explanations argue from the content and never name a letter, so reordering the choices of a
// row needs only a new answer letter.
const BankText kMedicineOne[] = {
    {{"下列何者為必需胺基酸？", "甘胺酸", "丙胺酸", "白胺酸", "絲胺酸", "C"},
     "白胺酸(leucine)人體無法自行合成，必須由飲食攝取。",
     "生物化學"},
    {{"肝門靜脈的血液主要來自？", "腎臟", "胃腸道與脾臟", "下肢", "肺臟", "B"},
     "肝門靜脈收集胃腸道、胰臟與脾臟的靜脈血送往肝臟。",
     "解剖學"},
    {{"心電圖的 QRS 波代表？", "心房去極化", "心室去極化", "心室再極化", "房室傳導延遲", "B"},
     "P 波為心房去極化，QRS 波為心室去極化，T 波為心室再極化。",
     "生理學"},
    {{"DNA 複製時合成新股的主要酵素是？", "RNA 聚合酶", "DNA 聚合酶", "連接酶", "解旋酶", "B"},
     "DNA 聚合酶依模板延長新股；解旋酶負責解開雙股。",
     "生物化學"},
};

const BankText kMedicineTwo[] = {
    {{"急性心肌梗塞最具特異性的血液標記是？", "CK", "肌鈣蛋白(Troponin)", "LDH", "AST", "B"},
     "心肌肌鈣蛋白對心肌損傷的特異性最高。",
     "內科"},
    {{"成人心肺復甦術胸外按壓的建議速率為每分鐘？", "60–80 次", "80–100 次", "100–120 次", "120–140 次", "C"},
     "現行指引建議每分鐘 100 至 120 次。",
     "急診醫學"},
    {{"第一型糖尿病的主要病因是？", "胰島素阻抗", "胰島 β 細胞受自體免疫破壞", "肥胖", "升糖素過多", "B"},
     "第一型糖尿病多因自體免疫破壞 β 細胞，導致胰島素絕對缺乏。",
     "內分泌"},
    {{"急性闌尾炎的疼痛典型會轉移到？", "左上腹", "右下腹", "左下腹", "上背部", "B"},
     "疼痛常由肚臍周圍開始，再轉移至右下腹(McBurney 點)。",
     "外科"},
};

const BankText kPharmacology[] = {
    {{"Acetaminophen 過量最主要傷害的器官是？", "腎臟", "肝臟", "心臟", "肺臟", "B"},
     "過量時代謝物 NAPQI 造成肝細胞壞死，解毒劑為 N-acetylcysteine。",
     "解熱鎮痛劑"},
    {{"Propranolol 不宜用於哪一類病人？", "高血壓", "氣喘", "心絞痛", "偏頭痛預防", "B"},
     "非選擇性 β 阻斷劑會阻斷 β2 受體，可能誘發支氣管收縮。",
     "自律神經藥理"},
    {{"Warfarin 的作用機轉是？", "抑制血小板凝集", "拮抗維生素 K", "直接抑制凝血酶", "溶解血栓", "B"},
     "Warfarin 抑制維生素 K 環氧化物還原酶，減少凝血因子 II、VII、IX、X 的生成。",
     "血液藥理"},
    {{"下列何者屬於 ACE 抑制劑？", "Losartan", "Captopril", "Amlodipine", "Atenolol", "B"},
     "Captopril 抑制血管收縮素轉化酶；Losartan 為受體阻斷劑。",
     "心血管藥理"},
};

const BankText kPharmaceutics[] = {
    {{"錠劑的崩散試驗主要評估？", "含量", "硬度", "在液體中崩解的時間", "重量差異", "C"},
     "崩散試驗測定錠劑在規定液體中崩解成小顆粒所需的時間。",
     "製劑學"},
    {{"下列何種給藥途徑可避開首渡效應？", "口服", "舌下", "口服腸溶錠", "口服懸液劑", "B"},
     "舌下吸收的藥物直接進入全身循環，不先經過肝臟。",
     "生物藥劑學"},
    {{"生體可用率是指？", "藥物的排除速率", "進入全身循環的藥量比例", "藥物與蛋白結合的比例", "藥物的半衰期",
      "B"},
     "生體可用率是給藥劑量中以原形進入全身循環的比例。",
     "生物藥劑學"},
    {{"需冷藏的藥品一般建議保存溫度為？", "-20°C 以下", "2–8°C", "15–25°C", "30°C 以上", "B"},
     "冷藏指攝氏 2 至 8 度。",
     "調劑學"},
};

} // namespace

// Accounts and practice subjects spell these names out again; a renamed department has to be
// renamed there too.
QStringList DemoContent::departments()
{
    return {u("醫學系"),  u("學士後醫學系"), u("牙醫學系"), u("藥學系"), u("醫學社會學與社會工作學系"),
            u("護理學系")};
}

QString DemoContent::staffDepartment()
{
    return u("澄嵐教師/職員");
}

QVector<DemoAccount> DemoContent::accounts()
{
    return {
        {u("4100001"), u("王小明"), 1, u("student01"), u("醫學系"), u("A10001")},
        {u("4100002"), u("李美華"), 1, u("student02"), u("藥學系"), u("A10002")},
        {u("4100003"), u("陳志豪"), 1, u("student03"), u("學士後醫學系"), u("A10003")},
        // A 6-character password is an initial one: the login sends her to change it.
        {u("4100004"), u("林佳穎"), 1, u("A12345"), u("牙醫學系"), u("A12345")},
        {u("2100001"), u("林志明"), 2, u("teacher01"), u("醫學系"), u("T20001")},
        {u("2100002"), u("張淑芬"), 2, u("teacher02"), u("藥學系"), u("T20002")},
        // The pharmacy department's bank is his to keep.
        {u("3100001"), u("黃國華"), 3, u("bankuser01"), u("藥學系"), u("Q30001")},
        {u("5100001"), u("吳雅婷"), 4, u("office001"), QString(), u("S50001")},
        {u("9100001"), u("周文傑"), 5, u("admin0001"), QString(), u("M90001")},
    };
}

// Teacher and student ids are those of accounts(). The first course must keep the three students
// that midtermViews names, or its click log would show people who are not enrolled.
QVector<DemoCourse> DemoContent::courses()
{
    return {
        {u("解剖學"), u("2100001"), {u("4100001"), u("4100002"), u("4100003"), u("4100004")}},
        {u("生理學"), u("2100001"), {u("4100001"), u("4100002"), u("4100003")}},
        {u("藥理學"), u("2100002"), {u("4100002"), u("4100004")}},
        {u("醫學倫理"), u("2100002"), {u("4100001"), u("4100003")}},
    };
}

QVector<DemoChoiceItem> DemoContent::midtermItems()
{
    return choiceItems(kMidterm);
}

// Views come out student by student and in item order, a second look directly after the first.
// With no keys the result is empty.
QVector<DemoView> DemoContent::midtermViews(const QStringList &keys)
{
    const QString letters = QStringLiteral("ABCD");
    // Three of the course's students, the slow reader first.
    const struct
    {
        // Id and name repeat rows of accounts(), so both must be changed together.
        const char *userid, *name;
        int pace; // seconds a plain item takes
    } students[] = {{"4100002", "李美華", 70}, {"4100003", "陳志豪", 45}, {"4100004", "林佳穎", 30}};
    QVector<DemoView> views;
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < keys.size(); ++i) {
            // Longer questions and picture items take longer; one in nine is left open past the
            // three minutes a view counts for.
            const int spread = (i * 37 + s * 53) % 23;
            // spread runs from 0 to 22, so the slowest plain view is (70 + 66) * 1000 + 999 =
            // 136999 ms, still below three minutes. The last term only keeps the times from being
            // whole seconds.
            int ms = (students[s].pace + spread * 3) * 1000 + (i * 211 + s * 97) % 1000;
            // Replaces the time computed above. The first student's item 4 gets 180000 + 5000 +
            // 400 = 185400 ms; the shift by 2 * s gives each student different long items.
            if ((i + 2 * s) % 9 == 4)
                ms = 180000 + 5000 * (s + 1) + i * 100;
            // Only the first letter of a key counts, and an item without a key is treated as if A
            // were right.
            const QChar key = keys.at(i).isEmpty() ? QChar(u'A') : keys.at(i).at(0);
            // Every student misses one item in four, shifted by student; the first also misses
            // items 2, 7, 12 and so on.
            const bool wrong = (i + s) % 4 == 1 || (s == 0 && i % 5 == 2);
            // Moves 1 to 3 letters on from the key, wrapping after D, so a wrong answer never
            // lands on a key from A to D. Key B gives C for the first student and D for the
            // second.
            const QString answer =
                wrong ? QString(letters.at((letters.indexOf(key) + 1 + s) % 4)) : QString(key);
            // Items 6, 13, 20 and so on are logged as not yet answered. A second look can then
            // fill in or correct the answer: the first student's item 12 with key B shows C first
            // and B afterwards.
            views << DemoView{u(students[s].userid), u(students[s].name), i, ms,
                              i % 7 == 6 ? QString() : answer};
            // A second look at every fourth item, changing the answer of some.
            if (i % 4 == s)
                views << DemoView{u(students[s].userid), u(students[s].name), i, 8000 + spread * 700,
                                  (i + s) % 3 == 0 ? QString(key) : answer};
        }
    }
    return views;
}

// The numbers in brackets tie each blank to its place in fillAnswers(), so blanks and answers must
// be added, removed or reordered together.
QString DemoContent::fillPassage()
{
    return u("請在空格中填入正確答案：\r\n"
             "人體的心臟共有___(1)_____個腔室。\r\n"
             "胃酸的主要成分是___(2)_____。\r\n"
             "血液中攜帶氧氣的蛋白質是___(3)_____。\r\n"
             "連接咽與胃的管道是___(4)_____。\r\n"
             "人體最小的骨頭是___(5)_____。");
}

QStringList DemoContent::fillAnswers()
{
    return {u("4"), u("鹽酸"), u("血紅素"), u("食道"), u("鐙骨")};
}

// The points add up to 20; a changed value changes the weight of the essays in the paper.
QVector<DemoEssay> DemoContent::essays()
{
    return {
        {u("試述心臟的傳導系統(由竇房結至浦金氏纖維)及其各部位的功能。"), 10},
        {u("說明肩關節的構造，並解釋其為何容易脫臼。"), 5},
        {u("簡述腎元的組成，以及尿液形成的三個步驟。"), 5},
    };
}

QVector<DemoChoiceItem> DemoContent::quizItems()
{
    return choiceItems(kQuiz);
}

QVector<DemoChoiceItem> DemoContent::rehearsalItems()
{
    return choiceItems(kRehearsal);
}

// Each department gets two subjects, told apart by course name and by the type of paper.
QVector<DemoSubject> DemoContent::practiceSubjects()
{
    return {
        {u("醫學系"), u("醫學(一)"), u("第1試"), bankItems(kMedicineOne)},
        {u("醫學系"), u("醫學(二)"), u("第2試"), bankItems(kMedicineTwo)},
        {u("藥學系"), u("藥理學"), u("第1試"), bankItems(kPharmacology)},
        {u("藥學系"), u("藥劑學"), u("第2試"), bankItems(kPharmaceutics)},
    };
}

} // namespace xumexam
