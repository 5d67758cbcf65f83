#pragma once

#include <QString>
#include <QStringList>

// The functions of the main menu and which of them each role sees.
class MenuRoles
{
public:
    // Numbers of the functions, as the menu's entries name them.
    enum Function
    {
        NoFunction = 0,
        ComputerTest = 1, // "電腦測驗"
        LicensePractice,  // "國考練習"
        ScoreQuery,       // "成績查詢"
        PasswordChange,   // "密碼修改"
        LicenseBankInput, // "國考輸題"
        ExamAuthoring,    // "考題編製"
        AnswerChecking,   // "考題核對"
        ItemAnalysis,     // "考題分析"
        ExamSettings,     // "試卷設定"
        Logout,           // "登出"
        ExamMonitoring    // "考場監看": the exam office's live view of an exam of today
    };

    // The entries of a role in menu order; none for an unknown role.
    static QStringList entries(int role);
    // The entry selected when the menu opens; empty for an unknown role.
    static QString selectedEntry(int role);
    // Administrators may act as another user.
    static bool mayChangeIdentity(int role);
    // The entry naming a function.
    static QString entry(Function function);
    // NoFunction for a text that is not an entry of the menu.
    static Function function(const QString &entry);
    // A student's hint for the entry at position (0-based); empty elsewhere.
    static QString studentHint(int position);
};
