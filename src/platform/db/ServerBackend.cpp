#include "ServerBackend.h"

#include "DatabaseSettings.h"
#include "DbError.h"
#include "SqlLexer.h"

#include <QAtomicInt>
#include <QDate>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlResult>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sql.h>
#include <sqlext.h>

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace db {

namespace {

QString errorText(const QSqlError &e)
{
    const QString text = ServerBackend::withoutDriverTags(e.databaseText());
    return text.isEmpty() ? ServerBackend::withoutDriverTags(e.driverText()) : text;
}

// What Qt's ODBC driver makes of the text it is given.
QString qtOdbcConnectionString(const QString &name)
{
    if (name.contains(QLatin1String(".dsn"), Qt::CaseInsensitive))
        return QStringLiteral("FILEDSN=") + name;
    if (name.contains(QLatin1String("DRIVER="), Qt::CaseInsensitive) || name.contains(QLatin1String("SERVER="), Qt::CaseInsensitive))
        return name;
    return QStringLiteral("DSN=") + name;
}

// The attributes of a connection string as written; a value between braces may hold ';'.
QStringList attributesOf(const QString &connectionString)
{
    QStringList parts;
    for (const OdbcAttribute &a : odbcAttributes(connectionString))
        parts << a.text;
    if (connectionString.endsWith(QLatin1Char(';')))
        parts << QString();
    return parts;
}

bool isDecimal(const QSqlField &field) { return field.typeID() == SQL_DECIMAL || field.typeID() == SQL_NUMERIC; }

Recordset::ColumnType columnTypeOf(const QSqlField &field)
{
    if (isDecimal(field))
        return Recordset::ColumnType::Money;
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

SQLHANDLE handleOf(const QVariant &v)
{
    return v.isValid() && v.metaType().sizeOf() == int(sizeof(SQLHANDLE)) ? *static_cast<const SQLHANDLE *>(v.constData()) : SQLHANDLE{};
}

const QString kTimeoutMessage = QStringLiteral("Query timeout expired");

QString secondsText(int seconds) { return seconds == 1 ? QStringLiteral("1 second") : QStringLiteral("%1 seconds").arg(seconds); }

// The TCP port of a named instance, asked of the SQL Server Browser (UDP 1434) on its host until the
// deadline (the driver's own look-up knows no login time-out). 0 when the host has no address (the
// driver says so in its words); a DbError when the Browser or the instance does not answer.
int instancePort(const QString &host, const QString &instance, int loginTimeout, std::chrono::steady_clock::time_point deadline)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.toUtf8().constData(), "1434", &hints, &found) != 0 || !found)
        return 0;
    const int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    // Connected, so that a host with no Browser listening refuses at once.
    const bool connected = fd >= 0 && ::connect(fd, found->ai_addr, found->ai_addrlen) == 0;
    ::freeaddrinfo(found);
    struct Closer {
        int fd;
        ~Closer()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } closer{fd};
    const QString noAnswer = QStringLiteral("The database server %1 or its instance %2 did not answer within %3 (LoginTimeout). "
                                            "Check the server's name and instance, that the server and its SQL Server Browser are "
                                            "running, or give the instance's port: SERVER=%1;PORT=...")
                                 .arg(host, instance, secondsText(loginTimeout));
    const QString noBrowser = QStringLiteral("The database server %1 has no SQL Server Browser answering for its instance %2 "
                                             "(UDP port 1434). Start the SQL Server Browser there, or give the instance's port: "
                                             "SERVER=%1;PORT=...")
                                  .arg(host, instance);
    if (!connected)
        throw DbError(noAnswer);
    // CLNT_UCAST_INST: 0x04 and the instance's name; the answer, 0x05 and a length, lists
    // "key;value;" pairs, the TCP port under "tcp".
    const QByteArray ask = QByteArray(1, '\x04') + instance.toLatin1() + QByteArray(1, '\0');
    auto send = [&] { return ::send(fd, ask.constData(), size_t(ask.size()), MSG_NOSIGNAL) >= 0 || errno != ECONNREFUSED; };
    if (!send())
        throw DbError(noBrowser);
    auto nextAsk = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    for (;;) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            throw DbError(noAnswer);
        const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(std::min(deadline, nextAsk) - now).count();
        pollfd p{fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, int(std::max<long long>(wait, 1)));
        if (ready > 0) {
            char reply[4096];
            const ssize_t got = ::recv(fd, reply, sizeof reply, 0);
            if (got < 0 && errno == ECONNREFUSED)
                throw DbError(noBrowser);
            if (got < 0 && errno != EINTR && errno != EAGAIN)
                throw DbError(QStringLiteral("The database server %1 cannot be reached to look up its instance %2: %3.")
                                  .arg(host, instance, QString::fromLocal8Bit(std::strerror(errno))));
            if (got > 3 && reply[0] == 0x05) {
                const QStringList fields = QString::fromLatin1(reply + 3, int(got - 3)).split(QLatin1Char(';'));
                for (qsizetype i = 0; i + 1 < fields.size(); i += 2)
                    if (fields[i].compare(QLatin1String("tcp"), Qt::CaseInsensitive) == 0 && fields[i + 1].toInt() > 0)
                        return fields[i + 1].toInt();
                throw DbError(QStringLiteral("The instance %2 of the database server %1 takes no TCP/IP connections: "
                                             "enable TCP/IP for it, or give its port: SERVER=%1;PORT=...")
                                  .arg(host, instance));
            }
        } else if (std::chrono::steady_clock::now() >= nextAsk) {
            nextAsk += std::chrono::seconds(1);
            if (!send())
                throw DbError(noBrowser);
        }
    }
}

// The connection string with a named instance (SERVER=host\instance, in the string or in the DSN it
// names) given its TCP port, so that the driver makes no look-up of its own: in the string, the host
// and port replace it; a DSN keeps naming its server (the driver takes no SERVER= beside a DSN) and
// is given the port. The string as written when it names no instance or gives the port already.
QString withInstanceResolved(const QString &connectionString, int loginTimeout, std::chrono::steady_clock::time_point deadline)
{
    const OdbcServer server = odbcServer(connectionString);
    if (server.instance.isEmpty() || server.host.isEmpty() || (server.fromDsn && !server.port.isEmpty()))
        return connectionString;
    QString port = server.port;
    if (port.isEmpty()) {
        const int found = instancePort(server.host, server.instance, loginTimeout, deadline);
        if (found == 0)
            return connectionString;
        port = QString::number(found);
    }
    if (server.fromDsn)
        return connectionString + (connectionString.endsWith(QLatin1Char(';')) ? QString() : QStringLiteral(";"))
               + QStringLiteral("PORT=%1").arg(port);
    QString resolved = connectionString;
    const QList<OdbcAttribute> attributes = odbcAttributes(connectionString);
    const bool portGiven = std::any_of(attributes.cbegin(), attributes.cend(),
                                       [](const OdbcAttribute &a) { return a.key.compare(QLatin1String("PORT"), Qt::CaseInsensitive) == 0; });
    for (qsizetype i = attributes.size() - 1; i >= 0; --i) {
        const OdbcAttribute &a = attributes[i];
        if (a.key.compare(QLatin1String("SERVER"), Qt::CaseInsensitive) == 0 || a.key.compare(QLatin1String("Address"), Qt::CaseInsensitive) == 0)
            resolved.replace(a.valueBegin, a.valueEnd - a.valueBegin, server.host + (portGiven ? QString() : QStringLiteral(";PORT=") + port));
    }
    return resolved;
}

} // namespace

// Cancels the statement running past its time-out (SQLCancel may be called from another thread).
struct ServerBackend::Watchdog {
    Watchdog() : thread([this] { loop(); }) {}
    ~Watchdog()
    {
        {
            const std::lock_guard<std::mutex> guard(lock);
            stop = true;
        }
        wake.notify_all();
        thread.join();
    }

    void arm(SQLHANDLE statement, int seconds)
    {
        const std::lock_guard<std::mutex> guard(lock);
        fired = false;
        armed = statement && seconds > 0;
        stmt = statement;
        deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        wake.notify_all();
    }

    // Whether the statement was cancelled since it was armed.
    bool disarm()
    {
        const std::lock_guard<std::mutex> guard(lock);
        armed = false;
        stmt = nullptr;
        return fired;
    }

    void loop()
    {
        std::unique_lock<std::mutex> guard(lock);
        while (!stop) {
            if (!armed) {
                wake.wait(guard);
            } else if (std::chrono::steady_clock::now() >= deadline) {
                SQLCancel(stmt);
                fired = true;
                armed = false;
            } else {
                wake.wait_until(guard, deadline);
            }
        }
    }

    std::mutex lock;
    std::condition_variable wake;
    SQLHANDLE stmt = nullptr;
    std::chrono::steady_clock::time_point deadline;
    bool armed = false;
    bool fired = false;
    bool stop = false;
    std::thread thread;
};

// The connection's own thread: it runs the tasks given it one after another, in order.
class ServerBackend::Thread {
public:
    Thread() : m_thread([this] { loop(); }) {}
    ~Thread()
    {
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }

    // The task's result to come (its exception, if it throws).
    template <typename F>
    auto post(F &&f) -> std::future<decltype(f())>
    {
        auto task = std::make_shared<std::packaged_task<decltype(f())()>>(std::forward<F>(f));
        auto result = task->get_future();
        {
            const std::lock_guard<std::mutex> guard(m_lock);
            m_tasks.emplace_back([task] { (*task)(); });
        }
        m_wake.notify_all();
        return result;
    }

    template <typename F>
    auto call(F &&f) -> decltype(f())
    {
        return post(std::forward<F>(f)).get();
    }

    // The statement running there, cancelled from another thread: a cancel asked before it starts
    // keeps it from starting (start() says so), one asked while it runs reaches the driver.
    bool start(SQLHANDLE statement)
    {
        const std::lock_guard<std::mutex> guard(m_runningLock);
        m_running = statement;
        return !m_cancelling;
    }
    void end()
    {
        const std::lock_guard<std::mutex> guard(m_runningLock);
        m_running = nullptr;
    }
    void cancel()
    {
        const std::lock_guard<std::mutex> guard(m_runningLock);
        m_cancelling = true;
        if (m_running)
            SQLCancel(m_running);
    }
    void expectCancel(bool cancelling)
    {
        const std::lock_guard<std::mutex> guard(m_runningLock);
        m_cancelling = cancelling;
    }

private:
    void loop()
    {
        std::unique_lock<std::mutex> guard(m_lock);
        for (;;) {
            m_wake.wait(guard, [this] { return m_stop || !m_tasks.empty(); });
            if (m_tasks.empty())
                return;
            std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            guard.unlock();
            task();
            guard.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stop = false;
    std::mutex m_runningLock;
    SQLHANDLE m_running = nullptr;
    bool m_cancelling = false;
    std::thread m_thread;
};

ServerBackend::ServerBackend(const QString &connectionString, int loginTimeout)
    : m_thread(std::make_unique<Thread>()), m_connectionString(connectionString)
{
    m_thread->call([&] { open(loginTimeout); });
    m_watchdog = std::make_unique<Watchdog>();
    setCommandTimeout(m_timeout);
    // Dates the statements write as text (mm/dd/yyyy) are read month first, whatever the login's language.
    if (m_dialect == Dialect::SqlServer)
        run(QStringLiteral("SET DATEFORMAT mdy"));
}

void ServerBackend::open(int loginTimeout)
{
    const QString &connectionString = m_connectionString;
    const auto deadline = std::chrono::steady_clock::now()
                          + std::chrono::seconds(loginTimeout > 0 ? loginTimeout : DatabaseSettings::kDefaultLoginTimeout);
    const QString databaseName = qtDatabaseName(withInstanceResolved(connectionString, loginTimeout, deadline));
    if (databaseName.isEmpty())
        throw DbError(QStringLiteral("The ODBC driver cannot be given this connection string as it is written (it holds \".dsn\" "
                                     "and names no FILEDSN=). Name the server by its address, or define a DSN in odbc.ini "
                                     "and write ConnectionString=DSN=name."));
    static QAtomicInt counter;
    m_connectionName = QStringLiteral("billing-server-%1").arg(counter.fetchAndAddRelaxed(1));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), m_connectionName);
    db.setDatabaseName(databaseName);
    // The instance's look-up took part of the login time-out; the driver has what is left.
    if (loginTimeout > 0) {
        const auto left = std::chrono::ceil<std::chrono::seconds>(deadline - std::chrono::steady_clock::now()).count();
        db.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1").arg(std::max<long long>(left, 1)));
    }
    if (!db.open()) {
        QString message = errorText(db.lastError());
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        if (message.contains(QLatin1String("timeout expired"), Qt::CaseInsensitive))
            message = QStringLiteral("The database server did not answer within %1 (LoginTimeout). "
                                     "Check the server's name and port, and that the server is running.")
                          .arg(secondsText(loginTimeout));
        throw DbError(message.isEmpty() ? QStringLiteral("The connection to the database server failed.") : message);
    }
    SQLCHAR name[128] = {};
    SQLSMALLINT length = 0;
    if (SQLHANDLE dbc = handleOf(db.driver()->handle()))
        SQLGetInfo(dbc, SQL_DBMS_NAME, name, sizeof name, &length);
    m_dialect = QString::fromLatin1(reinterpret_cast<const char *>(name)).contains(QLatin1String("SQL Server"), Qt::CaseInsensitive)
                    ? Dialect::SqlServer
                    : Dialect::Standard;
}

QString ServerBackend::qtDatabaseName(const QString &connectionString)
{
    // Qt 6.4 hands the driver a length that counts the string's terminating NUL: the last attribute
    // would reach the server with it (a password one character longer). A ';' at the end makes the
    // NUL an empty attribute of its own, which the driver passes over.
    const QString name = qtDatabaseNameAsWritten(connectionString);
    return name.isEmpty() || name.endsWith(QLatin1Char(';')) ? name : name + QLatin1Char(';');
}

QString ServerBackend::qtDatabaseNameAsWritten(const QString &connectionString)
{
    // Blanks before the first key go; those at the end may belong to the last value.
    QString written = connectionString;
    while (!written.isEmpty() && written.front().isSpace())
        written.remove(0, 1);
    if (!written.contains(QLatin1Char('=')) || qtOdbcConnectionString(written) == written)
        return written;
    // A DSN (or FILEDSN) given first loses its key word, which Qt then writes back.
    QStringList attributes = attributesOf(written);
    for (const QLatin1String key : {QLatin1String("DSN"), QLatin1String("FILEDSN")}) {
        for (qsizetype i = 0; i < attributes.size(); ++i) {
            const QString &a = attributes[i];
            if (a.section(QLatin1Char('='), 0, 0).trimmed().compare(key, Qt::CaseInsensitive) != 0)
                continue;
            QStringList ordered = attributes;
            ordered.move(i, 0);
            const QString wanted = ordered.join(QLatin1Char(';'));
            QString given = wanted.mid(wanted.indexOf(QLatin1Char('=')) + 1);
            if (qtOdbcConnectionString(given) == key + QLatin1Char('=') + given)
                return given;
        }
    }
    return QString();
}

QString ServerBackend::withoutDriverTags(const QString &message)
{
    // "[vendor][component]" before each diagnostic, at the start or after a blank.
    static const QRegularExpression tags(QStringLiteral("(^|\\s)(?:\\[[^\\[\\]\\r\\n]*\\])+(?=[^\\s.])"));
    static const QRegularExpression qtPrefix(QStringLiteral("^QODBC\\w*:\\s*"));
    // Each of the driver's diagnostics on a line of its own.
    const QString written = message.trimmed();
    QString text;
    qsizetype at = 0;
    for (auto it = tags.globalMatch(written); it.hasNext();) {
        const auto m = it.next();
        text += written.mid(at, m.capturedStart() - at);
        if (m.capturedStart() > 0 && !text.trimmed().isEmpty() && !text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        at = m.capturedEnd();
    }
    text += written.mid(at);
    text.remove(qtPrefix);
    return text.trimmed();
}

ServerBackend::~ServerBackend()
{
    m_watchdog.reset();
    m_thread->call([this] {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    });
}

void ServerBackend::setWriteHook(WriteHook hook)
{
    m_writeHook = std::move(hook);
    if (m_writeHook.row && !m_written)
        m_written = std::make_unique<WrittenTables>();
}

void ServerBackend::tellWrites(const Statement &statement)
{
    if (!m_writeHook.row)
        return;
    for (const SqlObjectName &table : m_written->of(statement.sql(), m_defaultDatabase)) {
        const QString refusal = m_writeHook.row(table.database.toUtf8().constData(), table.name.toUtf8().constData());
        if (!refusal.isEmpty())
            throw DbError(refusal);
    }
}

Recordset ServerBackend::execute(const Statement &statement)
{
    tellWrites(statement);
    if (!m_wait)
        return m_thread->call([&] { return executeHere(statement); });

    // A long read: the waiting handler is called now and then here while the statement runs on the
    // connection's thread; its answer false cancels the statement (SQLCancel is made to be called
    // from another thread), which then ends as cancelled whatever the server made of it. A cancel
    // that comes before the statement started stops it from starting.
    m_thread->expectCancel(false);
    auto pending = m_thread->post([&] { return executeHere(statement); });
    bool cancelled = false;
    while (pending.wait_for(std::chrono::milliseconds(kWaitIntervalMs)) != std::future_status::ready) {
        cancelled = cancelled || !m_wait();
        // Again until it ends: a driver may take a cancel only once the statement is under way.
        if (cancelled)
            m_thread->cancel();
    }
    m_thread->expectCancel(false);
    if (!cancelled)
        return pending.get();
    try {
        pending.get();
    } catch (const DbError &) {
    }
    throw DbError(kCancelledText);
}

Recordset ServerBackend::executeHere(const Statement &statement)
{
    QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Decimals (money) come as their exact text, never through a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sentText(statement, m_dialect)))
        throw DbError(errorText(q.lastError()));
    const SQLHANDLE stmt = handleOf(q.result()->handle());
    if (stmt && m_timeout > 0)
        SQLSetStmtAttr(stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(m_timeout)), 0);
    for (const SqlValue &v : statement.values())
        q.addBindValue(v.toVariant());

    // A driver that does not keep the query time-out itself is stopped by the watchdog; a long read
    // is cancelled from the caller's thread.
    struct Armed {
        Watchdog &dog;
        Thread &thread;
        ~Armed()
        {
            thread.end();
            dog.disarm();
        }
    } armed{*m_watchdog, *m_thread};
    if (!m_thread->start(stmt))
        throw DbError(kCancelledText);
    m_watchdog->arm(stmt, m_timeout);
    auto failure = [&](const QSqlError &e) {
        const QString text = errorText(e);
        if (m_watchdog->disarm() || text.contains(QLatin1String("timeout expired"), Qt::CaseInsensitive))
            return DbError(kTimeoutMessage);
        return DbError(text);
    };
    const auto run = [&]() -> Recordset {
        if (!q.exec())
            throw failure(q.lastError());

        Recordset::Builder builder;
        qint64 affected = 0;
        // The rows of the last result set the batch returned; the rows affected by each statement are
        // read before the next result replaces them.
        do {
            if (!q.isSelect()) {
                const int n = q.numRowsAffected();
                if (n > 0)
                    affected += n;
                continue;
            }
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
                    if (isDecimal(rec.field(c))) {
                        if (const auto m = Money::parse(v.toString())) {
                            rows.addMoney(*m);
                            continue;
                        }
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
                        // A floating column comes as text under the high precision the decimals need.
                        if (rec.field(c).metaType().id() == QMetaType::Double)
                            rows.addReal(v.toString().toDouble());
                        else
                            rows.addText(v.toString());
                        break;
                    }
                }
                rows.endRow();
            }
            if (q.lastError().isValid())
                throw failure(q.lastError());
            builder = std::move(rows);
        } while (q.nextResult());
        if (q.lastError().isValid() && q.lastError().type() != QSqlError::NoError)
            throw failure(q.lastError());
        if (m_watchdog->disarm())
            throw DbError(kTimeoutMessage);
        if (builder.columnCount() == 0)
            builder.setRecordsAffected(affected);
        return builder.finish();
    };
    return run();
}


void ServerBackend::setWaitHandler(std::function<bool()> handler) { m_wait = std::move(handler); }

QString ServerBackend::sentText(const Statement &statement, Dialect dialect)
{
    const QString &sql = statement.sql();
    const QVector<SqlValue> &values = statement.values();
    if (dialect != Dialect::SqlServer
        || std::none_of(values.cbegin(), values.cend(), [](const SqlValue &v) { return v.kind() == SqlValue::Kind::Amount; }))
        return sql;
    QString out;
    int next = 0;
    bool atStart = true;
    bool inCall = false;
    for (const SqlToken &t : tokenize(sql)) {
        const QStringView text = t.view(sql);
        const bool exec = isKeyword(sql, t, u"exec") || isKeyword(sql, t, u"execute");
        if (t.type == SqlToken::Type::Word && atStart) {
            // A statement that is not one of the server's own is a procedure call (EXEC may be left out).
            inCall = exec || !isStatementWord(text);
            atStart = false;
        } else if (t.type == SqlToken::Type::Word && isStatementWord(text)) {
            inCall = exec;
        } else if (t.type == SqlToken::Type::Punct && text == u';') {
            atStart = true;
        }
        if (t.type == SqlToken::Type::Placeholder) {
            const bool amount = next < values.size() && values[next].kind() == SqlValue::Kind::Amount;
            ++next;
            if (amount && !inCall) {
                out += QLatin1String("CAST(? AS DECIMAL(19,4))");
                continue;
            }
        }
        out += text;
    }
    return out;
}

void ServerBackend::run(const QString &sql)
{
    m_thread->call([&] {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        QSqlQuery q(db);
        if (!q.exec(sql))
            throw DbError(errorText(q.lastError()));
    });
}

// The transaction of the connection itself (level 0), on the connection's thread.
void ServerBackend::transaction(bool (QSqlDatabase::*step)())
{
    m_thread->call([&] {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (!(db.*step)())
            throw DbError(errorText(db.lastError()));
    });
}

void ServerBackend::setCommandTimeout(int seconds)
{
    m_timeout = std::max(0, seconds);
    // SQL Server: a wait behind another station's lock ends with the server's message after as long.
    if (m_dialect == Dialect::SqlServer)
        run(QStringLiteral("SET LOCK_TIMEOUT %1").arg(m_timeout == 0 ? -1 : qint64(m_timeout) * 1000));
}

void ServerBackend::setDefaultDatabase(const QString &name)
{
    m_defaultDatabase = name;
    if (m_dialect != Dialect::SqlServer || name.isEmpty())
        return;
    QString quoted = name;
    run(QStringLiteral("USE [%1]").arg(quoted.replace(QLatin1Char(']'), QLatin1String("]]"))));
}

void ServerBackend::begin(int level)
{
    if (level == 0)
        return transaction(&QSqlDatabase::transaction);
    run(m_dialect == Dialect::Standard ? QStringLiteral("SAVEPOINT trans%1").arg(level) : QStringLiteral("SAVE TRANSACTION trans%1").arg(level));
}

void ServerBackend::commit(int level)
{
    if (level == 0)
        return transaction(&QSqlDatabase::commit);
    if (m_dialect == Dialect::Standard)
        run(QStringLiteral("RELEASE SAVEPOINT trans%1").arg(level));
    // SQL Server: an inner commit has no effect of its own.
}

void ServerBackend::rollback(int level)
{
    if (level == 0)
        return transaction(&QSqlDatabase::rollback);
    // SQL Server: an error raised in a trigger (the ledger's guard refusing a write) has ended the
    // whole transaction already; the savepoint is rolled back only while the transaction stands, so
    // that the caller reports the refusal rather than a rollback without its transaction.
    run(m_dialect == Dialect::Standard ? QStringLiteral("ROLLBACK TO SAVEPOINT trans%1").arg(level)
                                       : QStringLiteral("IF XACT_STATE() = 1 ROLLBACK TRANSACTION trans%1").arg(level));
}

} // namespace db
