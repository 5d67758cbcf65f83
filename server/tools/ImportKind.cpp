/*
 * Holds the fixed list of what can be imported and answers lookups in it. The list is built once
 * on first use and then shared, so find can hand out pointers into it that stay valid.
 */
#include "ImportKind.h"

#include "Catalogue.h"

#include <QVector>

namespace xumexam {

namespace {

QVector<ImportKind> buildKinds()
{
    // The table is looked up in the catalogue here, and find and names use the pointer unchecked,
    // so each name listed below must exist there.
    auto kind = [](const char *name, const char *table, QStringList key, const char *roleColumn = "") {
        return ImportKind{QString::fromLatin1(name), Catalogue::table(QString::fromLatin1(table)), key,
                          QString::fromLatin1(roleColumn)};
    };
    return {
        kind("departments", "ExamDept", {QStringLiteral("dept")}),
        kind("users", "ExamUser", {QStringLiteral("userid")}, "usertype"),
        kind("courses", "ExamCourse",
             {QStringLiteral("syear"), QStringLiteral("sem"), QStringLiteral("seqno")}),
        kind("enrolment", "ExamCourseUser",
             {QStringLiteral("syear"), QStringLiteral("sem"), QStringLiteral("seqno"),
              QStringLiteral("userid")}),
        kind("subjects", "NaCourse", {QStringLiteral("Dept"), QStringLiteral("ExamCourse")}),
    };
}

const QVector<ImportKind> &kinds()
{
    static const QVector<ImportKind> all = buildKinds();
    return all;
}

} // namespace

// Either name works in any case: "USERS" and "examuser" give the same kind.
const ImportKind *ImportKind::find(const QString &name)
{
    for (const ImportKind &kind : kinds()) {
        if (kind.name.compare(name, Qt::CaseInsensitive) == 0 ||
            kind.table->name.compare(name, Qt::CaseInsensitive) == 0)
            return &kind;
    }
    return nullptr;
}

QStringList ImportKind::names()
{
    QStringList out;
    for (const ImportKind &kind : kinds())
        out << QStringLiteral("%1 (%2)").arg(kind.name, kind.table->name);
    return out;
}

// The id wins only if the table has one, it is not hidden and the file names it. Otherwise a
// course, for example, is found by syear, sem and seqno together.
QStringList ImportKind::keyFor(const QStringList &columns) const
{
    const QString id = table->autoIncColumn();
    if (!table->hasHiddenRowId() && !id.isEmpty() && columns.contains(id, Qt::CaseInsensitive))
        return {id};
    return naturalKey;
}

} // namespace xumexam
