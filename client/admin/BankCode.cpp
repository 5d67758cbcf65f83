/*
 * Writes one freshly drawn code into every exam listed in CDSXumexamid and sends the rows to the
 * server in a single apply. The role check and the check for rows come first, so a refused call
 * changes nothing. The code is returned only after the apply reports zero errors.
 */
#include "BankCode.h"

#include "ClientModuleUnit1.h"
#include "ManageRoles.h"

#include <QRandomGenerator>

using namespace xumexam;

int BankCode::draw()
{
    // bounded() excludes its upper argument; the result has six digits either way.
    return int(QRandomGenerator::system()->bounded(100000, 999999));
}

BankCode::Result BankCode::issue()
{
    TCM1 &module = m_context.module;
    ClientDataSet &exams = *module.CDSXumexamid;
    Result result;
    if (!ManageRoles::issuesBankCodes(module.UserRole, module.UserID, m_context.settings) ||
        !exams.isActive() || exams.isEmpty()) {
        result.step = Refused;
        return result;
    }
    const int code = draw();
    // The loop moves the grid's own cursor, so the position is kept here and restored afterwards.
    const int at = exams.recordNo();
    bool written = true;
    for (exams.first(); written && !exams.eof(); exams.next()) {
        exams.edit();
        written = exams.setValue(QStringLiteral("ExamComKey"), code) && exams.post();
    }
    if (!written)
        exams.cancel();
    exams.setRecordNo(at);
    // A refused row goes through the module's update-error handling and stays in the log.
    if (!written || exams.applyUpdates(0) != 0) {
        result.step = Failed;
        result.message = QStringLiteral("題庫碼產生有誤");
        return result;
    }
    result.step = Issued;
    result.code = code;
    return result;
}
