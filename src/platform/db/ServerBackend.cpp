#include "ServerBackend.h"

#include "DbError.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace db {

namespace {

QString errorText(const QSqlError &e)
{
    QString text = e.databaseText().trimmed();
    if (text.isEmpty())
        text = e.driverText().trimmed();
    // ODBC prefixes each message with its vendor tags ("[FreeTDS][SQL Server]..."): keep the words.
    while (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            break;
        text = text.mid(close + 1).trimmed();
    }
    return text;
}

Recordset::ColumnType columnTypeOf(const QSqlField &field)
{
    switch (field.metaType().id()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return Recordset::ColumnType::DateTime;
    case QMetaType::Bool:
        return Recordset::ColumnType::Boolean;
    default:
        return Recordset::ColumnType::Natural;
    }
}

} // namespace

ServerBackend::ServerBackend(const QString &connectionString) : m_connectionString(connectionString)
{
    static QAtomicInt counter;
    m_connectionName = QStringLiteral("billing-server-%1").arg(counter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
    db.setDatabaseName(connectionString);
    if (!db.open()) {
        const QString message = errorText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw DbError(message.isEmpty() ? QStringLiteral("The connection to the database server failed.") : message);
    }
}

ServerBackend::~ServerBackend()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

Recordset ServerBackend::execute(const Statement &statement)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(statement.sql()))
        throw DbError(errorText(q.lastError()));
    for (const SqlValue &v : statement.values())
        q.addBindValue(v.toVariant());
    if (!q.exec())
        throw DbError(errorText(q.lastError()));

    Recordset::Builder builder;
    // The rows of the last result set the batch returned.
    do {
        if (!q.isSelect())
            continue;
        Recordset::Builder rows;
        const QSqlRecord rec = q.record();
        for (int c = 0; c < rec.count(); ++c)
            rows.addColumn(rec.fieldName(c), columnTypeOf(rec.field(c)));
        while (q.next()) {
            for (int c = 0; c < rec.count(); ++c) {
                const QVariant v = q.value(c);
                if (v.isNull()) {
                    rows.addNull();
                    continue;
                }
                switch (v.metaType().id()) {
                case QMetaType::Int:
                case QMetaType::LongLong:
                case QMetaType::UInt:
                case QMetaType::ULongLong:
                case QMetaType::Short:
                case QMetaType::UShort:
                    rows.addInteger(v.toLongLong());
                    break;
                case QMetaType::Double:
                case QMetaType::Float:
                    rows.addReal(v.toDouble());
                    break;
                case QMetaType::Bool:
                    rows.addBool(v.toBool());
                    break;
                case QMetaType::QDateTime:
                    rows.addText(v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")));
                    break;
                case QMetaType::QDate:
                    rows.addText(v.toDate().toString(QStringLiteral("yyyy-MM-dd")));
                    break;
                default:
                    rows.addText(v.toString());
                    break;
                }
            }
            rows.endRow();
        }
        builder = std::move(rows);
    } while (q.nextResult());
    if (builder.columnCount() == 0)
        builder.setRecordsAffected(q.numRowsAffected());
    return builder.finish();
}

void ServerBackend::run(const QString &sql)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw DbError(errorText(q.lastError()));
}

void ServerBackend::begin(int level)
{
    if (level == 0) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (!db.transaction())
            throw DbError(errorText(db.lastError()));
        return;
    }
    run(m_standardSavepoints ? QStringLiteral("SAVEPOINT trans%1").arg(level) : QStringLiteral("SAVE TRANSACTION trans%1").arg(level));
}

void ServerBackend::commit(int level)
{
    if (level == 0) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (!db.commit())
            throw DbError(errorText(db.lastError()));
        return;
    }
    if (m_standardSavepoints)
        run(QStringLiteral("RELEASE SAVEPOINT trans%1").arg(level));
    // SQL Server: an inner commit has no effect of its own.
}

void ServerBackend::rollback(int level)
{
    if (level == 0) {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (!db.rollback())
            throw DbError(errorText(db.lastError()));
        return;
    }
    run(m_standardSavepoints ? QStringLiteral("ROLLBACK TO SAVEPOINT trans%1").arg(level)
                             : QStringLiteral("ROLLBACK TRANSACTION trans%1").arg(level));
}

} // namespace db
