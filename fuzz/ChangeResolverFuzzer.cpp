// Arbitrary /apply bodies: decoded as the server decodes them, then applied by the change resolver
// to an in-memory SQLite database with the catalogue's schema, so the resolver meets whatever a
// client could send. Every run starts from empty tables; a packet that was not committed must
// leave its table empty, and each refused row must name a change of the packet.
#include "Catalogue.h"
#include "ChangePacket.h"
#include "ChangeResolver.h"
#include "Database.h"
#include "FuzzCheck.h"
#include "NameMatch.h"
#include "SchemaBuilder.h"
#include "WireMessages.h"

#include <cstddef>
#include <cstdint>
#include <QCoreApplication>
#include <QSqlQuery>

using namespace xumexam;

namespace {

// Lives for the whole run: one connection keeps the in-memory database.
struct World
{
    World(int &argc, char **argv) : app(argc, argv), database(memoryDatabase()), resolver(database)
    {
        QString error;
        QStringList done;
        fuzz::require(SchemaBuilder(connection(), Backend::Sqlite).ensure(&done, &error),
                      "the schema is created");
    }

    static DatabaseConfig memoryDatabase()
    {
        DatabaseConfig config;
        config.backend = Backend::Sqlite;
        config.path = QStringLiteral(":memory:");
        return config;
    }

    QSqlDatabase connection()
    {
        QSqlDatabase db;
        QString error;
        fuzz::require(database.connection(&db, &error), "the in-memory database opens");
        return db;
    }

    qint64 rowCount(const TableDef &table)
    {
        QSqlQuery query(connection());
        fuzz::require(
            query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + SchemaBuilder::quoted(table.name)) &&
                query.next(),
            "a table can be counted");
        return query.value(0).toLongLong();
    }

    // Back to an empty table and fresh auto-increment counters, so every input runs alike.
    void empty(const TableDef &table)
    {
        const QString quotedName = SchemaBuilder::quoted(table.name);
        QSqlDatabase db = connection();
        fuzz::require(Database::run(db, QStringLiteral("DELETE FROM ") + quotedName, nullptr) &&
                          Database::run(db, QStringLiteral("DELETE FROM sqlite_sequence"), nullptr),
                      "a table can be emptied");
    }

    QCoreApplication app;
    Database database;
    ChangeResolver resolver;
};

World *world = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    world = new World(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    ApplyRequest request;
    QString problem;
    if (!wire::decode(QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size)),
                      &request, &problem))
        return 0;
    // As the server does: the fields matched to the catalogue before anything reads them.
    const TableDef *known = Catalogue::tableForProvider(request.provider);
    if (known && !ChangePacket::matchFields(*known, &request.changes, &problem))
        return 0;
    for (const Change &change : request.changes) {
        for (const QVariantMap *values : {&change.oldValues, &change.newValues}) {
            for (auto a = values->keyBegin(); a != values->keyEnd(); ++a) {
                for (auto b = std::next(a); b != values->keyEnd(); ++b)
                    fuzz::require(!sameName(*a, *b), "no field is named twice in a change");
            }
        }
    }
    ApplyReply reply;
    ServiceError error;
    if (!world->resolver.apply(request, &reply, &error))
        return 0;
    const TableDef &table = *Catalogue::tableForProvider(request.provider);
    for (const RowError &rowError : reply.errors)
        fuzz::require(rowError.change >= 0 && rowError.change < request.changes.size(),
                      "a refused row names a change of the packet");
    if (!reply.committed)
        fuzz::require(world->rowCount(table) == 0, "a packet that was not committed leaves no row");
    world->empty(table);
    return 0;
}
