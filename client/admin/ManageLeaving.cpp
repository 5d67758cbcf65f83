/*
 * Finishes the grid's session: an open edit is posted, waiting changes are sent, temporary
 * pictures are deleted and the data set is closed. A failed apply is reported to the caller but
 * does not stop the cleanup.
 */
#include "ManageLeaving.h"

#include "ClientModuleUnit1.h"
#include "files/TemporaryDocuments.h"
#include "settings/Settings.h"
#include "text/Trim.h"

using namespace xumexam;

QString ManageLeaving::leave()
{
    TCM1 &module = m_context.module;
    ClientDataSet &exams = *module.CDSXumexamid;
    QString failure;
    if (exams.isActive()) {
        // A row still being edited is not yet in the change log, so it must be posted before
        // changeCount() is asked.
        if (exams.state() != ClientDataSet::State::Browse && !exams.post())
            exams.cancel();
        if (exams.changeCount() > 0 && exams.applyUpdates(0) < 0)
            failure = QStringLiteral("資料無法寫入伺服器: %1").arg(exams.lastError());
    }
    TemporaryDocuments::removeFrom(m_context.settings.workingFolder().path(), temporaryPictures(module));
    exams.close();
    return failure;
}

QStringList ManageLeaving::temporaryPictures(const TCM1 &module)
{
    const QString userId = Trim(module.UserID);
    QStringList names{userId + QStringLiteral("1.bmp")};
    for (const auto *pictures : {&module.FillPicArray, &module.AnsPicArray}) {
        for (int id : *pictures) {
            // 0 marks an unused slot. User 1001 with picture 57 gives "100157.bmp".
            if (id != 0)
                names << userId + QString::number(id) + QStringLiteral(".bmp");
        }
    }
    return names;
}
