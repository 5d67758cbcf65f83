#pragma once

#include "DemoContent.h"
#include "ServerClock.h"

#include <QDateTime>

namespace xumexam {

class ChangeResolver;
class CommandOutput;
class Database;
class TransactionWriter;

// `demo`: seeds a demo campus that fits the server's clock: departments, users of every role,
// the courses of the current semester with their students, last week's midterm as a class of
// 120 sat it (answers, click log, scores, most essays graded), an exam that the students' listing
// shows now, another that began half an hour ago and runs on (so a hand-in is allowed at once),
// the rehearsal exam and a practice bank. Everything goes through the resolver of the wire in one
// transaction. A database that already holds the demo users is left alone.
class DemoCommand
{
public:
    DemoCommand(Database &database, ChangeResolver &resolver, const ServerClock &clock);

    int run(CommandOutput &output);

    static constexpr qint64 RehearsalExamId = 2189;

private:
    struct ExamPlan
    {
        qint64 fixedId = -1;
        QString course;
        QString courseId;
        QString type;
        QDateTime start;
        int minutes = 0;
        DemoAccount teacher;
        QVector<DemoChoiceItem> items;
        double itemPoints = 0;
        QVector<int> pictureDots; // one picture item per entry, showing that many dots
        bool withFillAndEssays = false;
        bool enrolledOnly = true;
        bool withClickLog = false;
        bool isOpen = true;
        bool satByClass = false; // the class of DemoClass has sat it and handed in
    };

    bool seed(TransactionWriter &writer, QStringList *summary, QString *error);
    QVector<ExamPlan> examPlans(const QStringList &courseIds) const;
    ExamPlan rehearsalPlan() const;
    bool seedDepartments(TransactionWriter &writer, QString *error);
    bool seedUsers(TransactionWriter &writer, QString *error);
    bool seedCourses(TransactionWriter &writer, QStringList *courseIds, QString *error);
    bool seedExam(TransactionWriter &writer, const ExamPlan &plan, QString *summary, QString *error);
    bool seedPictureItems(TransactionWriter &writer, const ExamPlan &plan, qint64 examId,
                          QVector<QVariantMap> *items, QString *error);
    bool seedFillAndEssays(TransactionWriter &writer, const ExamPlan &plan, qint64 examId, QString *error);
    bool seedClickLog(TransactionWriter &writer, const ExamPlan &plan, qint64 examId,
                      const QVector<QVariantMap> &items, const QVector<qint64> &itemIds, QString *error);
    bool seedSittings(TransactionWriter &writer, const ExamPlan &plan, qint64 examId,
                      const QVector<QVariantMap> &items, const QVector<qint64> &itemIds, QString *summary,
                      QString *error);
    bool seedPractice(TransactionWriter &writer, QString *summary, QString *error);
    QVariantMap itemRow(const DemoChoiceItem &item, const ExamPlan &plan, qint64 examId,
                        qint64 pictureId) const;
    QStringList accountLines() const;

    Database &m_database;
    ChangeResolver &m_resolver;
    QDateTime m_now;
    int m_year = 0;
    int m_semester = 0;
};

} // namespace xumexam
