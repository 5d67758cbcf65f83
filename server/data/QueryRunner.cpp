#include "QueryRunner.h"

#include "Catalogue.h"
#include "Database.h"
#include "StatementTranslator.h"
#include "StorageValue.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace xumexam {

namespace {

const Param *findParam(const QVector<Param> &params, const QString &name)
{
    for (const Param &p : params) {
        QString given = p.name;
        if (given.startsWith(QLatin1Char(':')))
            given.remove(0, 1);
        if (given.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    }
    return nullptr;
}

// Columns that are not fields of the table, such as count(*), get a type from their values.
FieldDef computedField(const QSqlField &column)
{
    switch (column.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return {column.name(), FieldType::Integer, 0};
    case QMetaType::Double:
        return {column.name(), FieldType::Float, 0};
    case QMetaType::QByteArray:
        return {column.name(), FieldType::Blob, 0};
    case QMetaType::QDateTime:
        return {column.name(), FieldType::DateTime, 0};
    default:
        return {column.name(), FieldType::Memo, 0};
    }
}

ServiceError databaseError(const QSqlQuery &query)
{
    return ServiceError::make(ServiceError::Kind::Database, query.lastError().text().trimmed());
}

} // namespace

QueryRunner::QueryRunner(Database &database) : m_database(database) {}

const TableDef *QueryRunner::providerTable(const QString &provider, ServiceError *error)
{
    const TableDef *table = Catalogue::tableForProvider(provider);
    if (!table)
        *error = ServiceError::make(ServiceError::Kind::UnknownProvider,
                                    QStringLiteral("unknown provider \"%1\"").arg(provider));
    return table;
}

bool QueryRunner::bind(QSqlQuery &query, const TranslatedStatement &statement, const QVector<Param> &params,
                       ServiceError *error)
{
    for (int i = 0; i < statement.paramNames.size(); ++i) {
        const QString &name = statement.paramNames[i];
        const Param *param = findParam(params, name);
        if (!param) {
            *error = ServiceError::make(ServiceError::Kind::BadParameter,
                                        QStringLiteral("missing parameter :%1").arg(name));
            return false;
        }
        QVariant value;
        QString problem;
        if (!parameterValue(name, param->value, statement.paramFields.value(i), &value, &problem)) {
            *error = ServiceError::make(ServiceError::Kind::BadParameter, problem);
            return false;
        }
        query.addBindValue(value);
    }
    return true;
}

void QueryRunner::readRows(QSqlQuery &query, const TableDef &table, OpenReply *reply)
{
    const QSqlRecord record = query.record();
    QVector<int> fieldColumns;
    QVector<FieldDef> defs;
    int rowIdColumn = -1;
    for (int i = 0; i < record.count(); ++i) {
        const QString name = record.fieldName(i);
        if (table.hasHiddenRowId() && name.compare(table.hiddenRowId, Qt::CaseInsensitive) == 0) {
            rowIdColumn = i;
            continue;
        }
        const FieldDef *field = table.field(name);
        defs << (field ? *field : computedField(record.field(i)));
        fieldColumns << i;
    }
    reply->fields = defs;
    while (query.next()) {
        QVector<QVariant> row;
        row.reserve(fieldColumns.size());
        for (int c = 0; c < fieldColumns.size(); ++c)
            row << fromStorage(query.value(fieldColumns[c]), defs[c]);
        reply->rows << row;
        if (rowIdColumn >= 0)
            reply->rowIds << query.value(rowIdColumn).toLongLong();
    }
}

bool QueryRunner::prepare(const CommandRequest &request, StatementKind expected, QSqlDatabase *db,
                          QSqlQuery *query, const TableDef **table, ServiceError *error)
{
    *table = providerTable(request.provider, error);
    if (!*table)
        return false;
    TranslatedStatement statement;
    QString problem;
    const StatementTranslator translator(m_database.backend(), **table);
    const bool translated = expected == StatementKind::Select
                                ? translator.translateQuery(request.command, &statement, &problem)
                                : translator.translateCommand(request.command, &statement, &problem);
    if (!translated) {
        *error = ServiceError::make(ServiceError::Kind::Refused, problem);
        return false;
    }
    if (!m_database.connection(db, &problem)) {
        *error = ServiceError::make(ServiceError::Kind::Database, problem);
        return false;
    }
    *query = QSqlQuery(*db);
    query->setForwardOnly(true);
    if (!query->prepare(statement.sql)) {
        *error = databaseError(*query);
        return false;
    }
    return bind(*query, statement, request.params, error);
}

bool QueryRunner::open(const CommandRequest &request, OpenReply *reply, ServiceError *error)
{
    QSqlDatabase db;
    QSqlQuery query;
    const TableDef *table = nullptr;
    QString problem;
    if (!prepare(request, StatementKind::Select, &db, &query, &table, error))
        return false;
    if (!m_database.beginRead(db, &problem)) {
        *error = ServiceError::make(ServiceError::Kind::Database, problem);
        return false;
    }
    const bool ok = query.exec();
    if (ok)
        readRows(query, *table, reply);
    else
        *error = databaseError(query);
    query.finish();
    m_database.endRead(db);
    return ok;
}

bool QueryRunner::execute(const CommandRequest &request, ExecuteReply *reply, ServiceError *error)
{
    QSqlDatabase db;
    QSqlQuery query;
    const TableDef *table = nullptr;
    QString problem;
    if (!prepare(request, StatementKind::Delete, &db, &query, &table, error))
        return false;
    if (!m_database.beginWrite(db, &problem)) {
        *error = ServiceError::make(ServiceError::Kind::Database, problem);
        return false;
    }
    if (!query.exec()) {
        *error = databaseError(query);
        Database::run(db, QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    reply->rowsAffected = query.numRowsAffected();
    if (!Database::run(db, QStringLiteral("COMMIT"), &problem)) {
        *error = ServiceError::make(ServiceError::Kind::Database, problem);
        Database::run(db, QStringLiteral("ROLLBACK"), nullptr);
        return false;
    }
    return true;
}

} // namespace xumexam
