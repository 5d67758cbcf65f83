/*
 * Maps role numbers to menu entries and entry texts back to function numbers. One list of texts,
 * indexed by function number, serves both directions, so a text is written once and the role lists
 * are built from it through entry(). Nothing here keeps state, and an unknown role or text gives
 * an empty result.
 */
#include "MenuRoles.h"

namespace {

enum Role
{
    Student = 1,
    Teacher = 2,
    BankUser = 3,
    Staff = 4,
    Administrator = 5
};

// Index = function number.
const QStringList kFunctionEntries = {
    QString(),
    QStringLiteral("電腦測驗"),
    QStringLiteral("國考練習"),
    QStringLiteral("成績查詢"),
    QStringLiteral("密碼修改"),
    QStringLiteral("國考輸題"),
    QStringLiteral("考題編製"),
    QStringLiteral("考題核對"),
    QStringLiteral("考題分析"),
    QStringLiteral("試卷設定"),
    QStringLiteral("登出"),
    QStringLiteral("考場監看"),
};

} // namespace

QString MenuRoles::entry(Function function)
{
    // The enum value is the list index, so a new function needs its text at the same position;
    // at() requires an index within the list.
    return kFunctionEntries.at(function);
}

QStringList MenuRoles::entries(int role)
{
    switch (role) {
    case Student:
        return {entry(ComputerTest),   entry(LicensePractice), entry(ScoreQuery),
                entry(AnswerChecking), entry(PasswordChange),  entry(Logout)};
    case Teacher:
        return {entry(ComputerTest), entry(ExamAuthoring),  entry(AnswerChecking), entry(ItemAnalysis),
                entry(ExamSettings), entry(PasswordChange), entry(Logout)};
    case BankUser:
        return {entry(LicensePractice), entry(PasswordChange), entry(LicenseBankInput), entry(Logout)};
    // Only this role's list holds ExamMonitoring.
    case Staff:
        return {entry(ExamSettings), entry(ExamMonitoring), entry(PasswordChange), entry(Logout)};
    case Administrator:
        return {entry(ComputerTest),     entry(LicensePractice), entry(ScoreQuery),     entry(PasswordChange),
                entry(LicenseBankInput), entry(ExamAuthoring),   entry(AnswerChecking), entry(ItemAnalysis),
                entry(ExamSettings),     entry(Logout)};
    default:
        return {};
    }
}

QString MenuRoles::selectedEntry(int role)
{
    // Each entry chosen here also appears in the same role's list in entries(); keep the two in
    // step.
    switch (role) {
    case Student:
        return entry(ComputerTest);
    case Teacher:
    case Administrator:
        return entry(ExamAuthoring);
    case BankUser:
        return entry(LicenseBankInput);
    case Staff:
        return entry(ExamSettings);
    default:
        return {};
    }
}

bool MenuRoles::mayChangeIdentity(int role)
{
    return role == Administrator;
}

MenuRoles::Function MenuRoles::function(const QString &entry)
{
    // The text must match an entry exactly: "成績查詢" is found at index 3, which is ScoreQuery, while
    // an unlisted text gives -1 and so NoFunction.
    const int index = entry.isEmpty() ? -1 : int(kFunctionEntries.indexOf(entry));
    return index > 0 ? Function(index) : NoFunction;
}

QString MenuRoles::studentHint(int position)
{
    // Follows the order of the Student list in entries(): position 3 is AnswerChecking there and
    // "Test Answer Check" here. Reordering one means reordering the other.
    static const QStringList hints = {
        QStringLiteral("Computer Test Program"), QStringLiteral("License Test Practice"),
        QStringLiteral("Tested Score Query"),    QStringLiteral("Test Answer Check"),
        QStringLiteral("Change My Password"),    QStringLiteral("Quit"),
    };
    return hints.value(position);
}
