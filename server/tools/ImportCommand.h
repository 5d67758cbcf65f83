#pragma once

#include <QStringList>
#include <QVariant>

namespace xumexam {

class ChangeResolver;
class CommandOutput;
class Database;
class ImportRows;
class TransactionWriter;
struct Change;
struct ImportKind;
struct ImportRow;
struct ServerSettings;

// `import KIND FILE`: loads a CSV file into its table through the resolver of the wire. Lines
// whose key matches a stored row update it, the others are inserted, all in one transaction;
// any bad line is reported with its number and nothing of the file is written.
class ImportCommand
{
public:
    ImportCommand(Database &database, ChangeResolver &resolver);

    int run(const ServerSettings &settings, CommandOutput &output);

private:
    bool readRows(const QString &path, const QString &codePage, ImportRows &reader, QVector<ImportRow> *rows,
                  QStringList *problems) const;
    bool write(const ImportKind &kind, const ImportRows &reader, const QVector<ImportRow> &rows,
               CommandOutput &output, QVector<Change> *changes, QStringList *problems) const;
    bool changesFor(TransactionWriter &writer, const ImportKind &kind, const ImportRows &reader,
                    const QVector<ImportRow> &rows, QVector<Change> *changes, QStringList *problems) const;
    bool storedRows(TransactionWriter &writer, const ImportKind &kind, const QStringList &key,
                    const QVariantList &values, QVariantList *ids, QString *error) const;

    Database &m_database;
    ChangeResolver &m_resolver;
};

} // namespace xumexam
