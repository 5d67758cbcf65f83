/*
 * Runs a teacher's picture list on the session's shared CDSExamImage data set: opening, filtering,
 * deleting, sending edits and preparing the viewer. Since the methods share that data set, the
 * rows, filter and current row left by one are what the next one works on. Narrowing reopens the
 * full list and then filters it locally, while the picture, delete and viewer steps act on the
 * current row and do nothing without one. Pending edits go out through one helper, both on request
 * and on leaving, which also closes the data set.
 */
#include "ExamImageLibrary.h"

#include "ClientModuleUnit1.h"
#include "DataSetSteps.h"
#include "statements/AuthoringStatements.h"
#include "text/Trim.h"

using namespace xumexam;

namespace {

// A cell being edited is posted first; then the change log goes to the server.
bool postAndSend(ClientDataSet &pictures, QString *failure)
{
    // Outside Browse a row is still being edited or inserted and is not yet in the change log, so
    // it has to be posted before the log is sent. In Browse with an empty log this succeeds
    // without calling apply.
    if (pictures.state() != ClientDataSet::State::Browse)
        return DataSetSteps::postAndApply(pictures, failure);
    return pictures.changeCount() == 0 || DataSetSteps::apply(pictures, failure);
}

} // namespace

QString ExamImageLibrary::caption(bool withPosition) const
{
    const TCM1 &module = m_context.module;
    QString text =
        QStringLiteral("我的試題用圖庫頁面  教師職號: %1   姓名: %2").arg(module.UserID, module.TeacherName);
    const ClientDataSet &pictures = *module.CDSExamImage;
    if (withPosition && pictures.isActive())
        text += QStringLiteral("  目前資料在 %1 / 共有 %2  筆")
                    .arg(pictures.recordNo())
                    .arg(pictures.recordCount());
    return text;
}

ExamImageLibrary::Result ExamImageLibrary::openMine()
{
    TCM1 &module = m_context.module;
    Result result;
    result.step = Refused;
    ClientDataSet &pictures = *module.CDSExamImage;
    // A filter left by narrow() would otherwise still hide rows of the newly opened list.
    pictures.setFiltered(false);
    pictures.setFilter(QString());
    if (!DataSetSteps::openWith(pictures, QLatin1String(statements::ExamimageOfCreator),
                                {Trim(module.UserID).toInt()}, &result.message))
        return result;
    result.step = Done;
    return result;
}

ExamImageLibrary::Result ExamImageLibrary::narrow(const QString &examid)
{
    Result result;
    result.step = Nothing;
    const QString typed = Trim(examid);
    if (typed.isEmpty())
        return result;
    bool isNumber = false;
    const int id = typed.toInt(&isNumber);
    if (!isNumber) {
        result.step = Refused;
        result.message = QStringLiteral("試卷編號須為數字!");
        return result;
    }
    // Reopening drops the previous filter, so a second search starts from the whole list and not
    // from the last result.
    result = openMine();
    if (result.step != Done)
        return result;
    ClientDataSet &pictures = *m_context.module.CDSExamImage;
    // The filter is built from the parsed integer, not the typed text: " 12 " gives "Examid = 12",
    // while "12a" was refused above.
    pictures.setFilter(QStringLiteral("Examid = %1").arg(id));
    pictures.setFiltered(true);
    return result;
}

QImage ExamImageLibrary::currentPicture()
{
    const ClientDataSet &pictures = *m_context.module.CDSExamImage;
    if (!pictures.isActive() || pictures.isEmpty())
        return {};
    return m_fetch.fetchStored(pictures.integer(QStringLiteral("id")), false);
}

ExamImageLibrary::Result ExamImageLibrary::deleteCurrent(const Confirm &confirm)
{
    Result result;
    result.step = Nothing;
    ClientDataSet &pictures = *m_context.module.CDSExamImage;
    // The question comes last in the condition, so the teacher is not asked when there is no row
    // to delete.
    if (!pictures.isActive() || pictures.isEmpty() || !confirm(QStringLiteral("確定刪除該筆資料?!")))
        return result;
    result.step = Refused;
    pictures.deleteRecord();
    if (!DataSetSteps::apply(pictures, &result.message))
        return result;
    result.step = Done;
    return result;
}

ExamImageLibrary::Result ExamImageLibrary::applyEdits()
{
    Result result;
    result.step = Refused;
    ClientDataSet &pictures = *m_context.module.CDSExamImage;
    if (!pictures.isActive())
        return {Nothing, {}};
    if (!postAndSend(pictures, &result.message))
        return result;
    result.step = Done;
    return result;
}

bool ExamImageLibrary::prepareViewer()
{
    TCM1 &module = m_context.module;
    const ClientDataSet &pictures = *module.CDSExamImage;
    // ViewImage doubles as the "already open" mark: it is set below and not cleared in this class,
    // so further calls return false until it is reset elsewhere.
    if (module.ViewImage || !pictures.isActive() || pictures.isEmpty())
        return false;
    module.Examid = pictures.integer(QStringLiteral("examid"));
    module.ViewImage = true;
    module.Showimgid = pictures.integer(QStringLiteral("id"));
    return true;
}

QString ExamImageLibrary::leave()
{
    ClientDataSet &pictures = *m_context.module.CDSExamImage;
    QString failure;
    // Edits must be sent before the close. The data set is closed whether or not that worked, and
    // the returned text is empty when nothing failed.
    if (pictures.isActive())
        postAndSend(pictures, &failure);
    pictures.setFiltered(false);
    pictures.setFilter(QString());
    pictures.close();
    return failure;
}
