#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

namespace xumexam {
class Settings;
}

// What each role sees and may do in the exam settings form: the exams it lists and the controls
// it gets.
namespace ManageRoles {

struct Permissions
{
    bool editing = false;       // grid edits, the navigator and the bottom buttons
    bool timeChange = false;    // "修改考試時間"
    bool staffControls = false; // the day picker, "近期考試資料", "列印考試資料"
    bool monitoring = false;    // "考場監看" for an exam of today
};

struct Query
{
    QString commandText; // empty: the role lists nothing
    QVariantList params;
};

Permissions permissionsFor(int role);
// Teachers their own exams, staff yesterday to six days ahead, administrators the last 365 days.
Query queryFor(int role, const QString &userId, const QDate &today);
// Only a teacher logged in as the configured staff account issues question-bank codes.
bool issuesBankCodes(int role, const QString &userId, const xumexam::Settings &settings);

} // namespace ManageRoles
