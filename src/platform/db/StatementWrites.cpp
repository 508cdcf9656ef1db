#include "StatementWrites.h"

#include "Routines.h"
#include "SqlLexer.h"
#include "TsqlTranslator.h"

#include <QSet>
#include <QStringList>

#include <initializer_list>
#include <utility>

namespace db {

bool SqlObjectName::operator==(const SqlObjectName &other) const
{
    return database.compare(other.database, Qt::CaseInsensitive) == 0 && name.compare(other.name, Qt::CaseInsensitive) == 0;
}

bool isStatementWord(QStringView word)
{
    static const QSet<QString> words = [] {
        QSet<QString> s;
        for (const char *w : {"select",  "insert",   "update",   "delete",    "merge",   "truncate", "with",      "values",   "create",
                              "alter",   "drop",     "declare",  "set",       "if",      "else",     "while",     "begin",    "end",
                              "return",  "break",    "continue", "goto",      "waitfor", "print",    "raiserror", "throw",    "exec",
                              "execute", "use",      "commit",   "rollback",  "save",    "open",     "close",     "fetch",    "deallocate",
                              "grant",   "deny",     "revoke",   "dbcc",      "bulk",    "checkpoint", "kill",    "backup",   "restore",
                              "enable",  "disable",  "readtext", "writetext", "updatetext",
                              // the engine's own
                              "savepoint", "release", "pragma", "replace", "explain", "analyze", "vacuum", "reindex", "attach", "detach"})
            s.insert(QString::fromLatin1(w));
        return s;
    }();
    return words.contains(word.toString().toLower());
}

namespace {

// Reads the statements of one text, token by token, and notes what they change.
class Reader {
public:
    Reader(const QString &text, SqlDialect dialect) : m_text(text), m_dialect(dialect)
    {
        for (const SqlToken &t : tokenize(text))
            if (t.type != SqlToken::Type::Space && t.type != SqlToken::Type::Comment)
                m_tokens.push_back(t);
    }

    TextWrites read()
    {
        bool atStart = true;
        for (int k = 0; k < m_tokens.size();) {
            if (punct(k, u";")) {
                atStart = true;
                ++k;
                continue;
            }
            const bool start = std::exchange(atStart, false);
            if (m_dialect == SqlDialect::Server && start && beginsCall(k)) {
                k = call(k);
                continue;
            }
            if (m_tokens[k].type != SqlToken::Type::Word || punct(k - 1, u".")) {
                ++k;
                continue;
            }
            if (start && m_dialect == SqlDialect::Engine && !isStatementWord(m_tokens[k].view(m_text))) {
                // A statement of a word the engine's files do not begin with cannot be read.
                unread(k);
                ++k;
            } else if (m_dialect == SqlDialect::Server && (word(k, u"exec") || word(k, u"execute"))) {
                k = exec(k + 1);
            } else if (word(k, u"insert") && !punct(k + 1, u"(")) {
                k = insert(k + 1);
            } else if (word(k, u"replace") && word(k + 1, u"into")) {
                k = written(k + 2);
            } else if (word(k, u"update") && !punct(k + 1, u"(")) {
                // Read by what follows, whatever comes before (SET NOCOUNT ON needs no semicolon):
                // a name is the table written; a keyword makes it a trigger's event, a cursor's FOR
                // UPDATE, a key's ON UPDATE, MERGE's or an upsert's action, none a statement.
                k = written(conflictOrTop(k + 1), true);
            } else if (word(k, u"delete") && !punct(k + 1, u"(")) {
                int at = conflictOrTop(k + 1);
                if (word(at, u"from"))
                    ++at;
                k = written(at, true);
            } else if (word(k, u"writetext") || word(k, u"updatetext")) {
                k = textColumn(k);
            } else if ((word(k, u"enable") || word(k, u"disable")) && word(k + 1, u"trigger")) {
                k = triggers(k + 2);
            } else if (unreadable(k)) {
                unread(k);
                ++k;
            } else if (word(k, u"merge") && !punct(k + 1, u"(")) {
                int at = conflictOrTop(k + 1);
                if (word(at, u"into"))
                    ++at;
                k = written(at);
            } else if (word(k, u"truncate") && word(k + 1, u"table")) {
                k = written(k + 2);
            } else if (word(k, u"into")) {
                // SELECT ... INTO, OUTPUT ... INTO, FETCH ... INTO (INSERT's and MERGE's are read with them).
                k = written(k + 1);
            } else if (word(k, u"create") || word(k, u"alter") || word(k, u"drop")) {
                k = design(k);
            } else {
                ++k;
            }
        }
        return std::move(m_out);
    }

private:
    bool word(int k, QStringView w) const { return k >= 0 && k < m_tokens.size() && isKeyword(m_text, m_tokens[k], w); }
    bool punct(int k, QStringView p) const
    {
        return k >= 0 && k < m_tokens.size() && m_tokens[k].type == SqlToken::Type::Punct && m_tokens[k].view(m_text) == p;
    }
    bool anyOf(int k, std::initializer_list<QStringView> words) const
    {
        for (const QStringView w : words)
            if (word(k, w))
                return true;
        return false;
    }

    // A statement whose writes the reader cannot tell (the server's maintenance, security and bulk
    // statements; the engine's own file and schema statements): a write of what it names, unknown.
    bool unreadable(int k) const
    {
        if (anyOf(k, {u"kill", u"dbcc", u"checkpoint", u"backup", u"restore", u"grant", u"deny", u"revoke", u"shutdown",
                      u"reconfigure", u"setuser"}))
            return true;
        // BULK INSERT is read as an INSERT.
        if (word(k, u"bulk") && !word(k + 1, u"insert"))
            return true;
        return m_dialect == SqlDialect::Engine && anyOf(k, {u"pragma", u"attach", u"detach", u"vacuum", u"reindex", u"analyze"});
    }
    void unread(int k)
    {
        const QString w = m_tokens[k].view(m_text).toString().toUpper();
        if (!m_out.unread.contains(w))
            m_out.unread << w;
    }

    // WRITETEXT and UPDATETEXT (at `statement`): [BULK] table.column, the table written; unread
    // without a column.
    int textColumn(int statement)
    {
        int k = statement + 1;
        if (word(k, u"bulk"))
            ++k;
        QStringList parts;
        const int after = name(k, parts);
        if (parts.size() < 2 || parts.constLast().isEmpty()) {
            unread(statement);
            return after > k ? after : k;
        }
        parts.removeLast();
        note(m_out.tables, objectName(parts), own(objectName(parts)));
        return after;
    }

    // ENABLE or DISABLE TRIGGER names ON table: the table's design changes; ON DATABASE or ALL
    // SERVER, or no table read, cannot be read.
    int triggers(int k)
    {
        const int from = k;
        while (k < m_tokens.size() && !word(k, u"on") && !punct(k, u";"))
            ++k;
        QStringList parts;
        const int after = word(k, u"on") ? name(k + 1, parts) : k;
        if (parts.isEmpty() || anyOf(k + 1, {u"database", u"all"})) {
            unread(from - 2);
            return after > k ? after : k;
        }
        note(m_out.tables, objectName(parts), own(objectName(parts)));
        return after;
    }
    bool namePart(int k) const
    {
        if (k < 0 || k >= m_tokens.size())
            return false;
        const SqlToken::Type type = m_tokens[k].type;
        return type == SqlToken::Type::Word || type == SqlToken::Type::BracketName || type == SqlToken::Type::QuotedName;
    }

    // The parts of a dotted name at k (an empty one for Db..name); the index after it.
    int name(int k, QStringList &parts) const
    {
        parts.clear();
        if (!namePart(k))
            return k;
        parts << tokenValue(m_text, m_tokens[k]);
        int j = k + 1;
        while (punct(j, u".")) {
            if (namePart(j + 1)) {
                parts << tokenValue(m_text, m_tokens[j + 1]);
                j += 2;
            } else if (punct(j + 1, u".")) {
                parts << QString();
                j += 1;
            } else {
                break;
            }
        }
        return j;
    }

    SqlObjectName objectName(const QStringList &parts) const
    {
        const qsizetype n = parts.size();
        if (n == 1)
            return {QString(), parts[0]};
        // The server reads a name of two parts as schema.name; the engine as database.name.
        if (n == 2)
            return m_dialect == SqlDialect::Server ? SqlObjectName{QString(), parts[1]} : SqlObjectName{parts[0], parts[1]};
        return {parts[n - 3], parts[n - 1]};
    }

    bool own(const SqlObjectName &table) const
    {
        if (table.name.startsWith(u'#') || table.name.startsWith(u'@'))
            return true;
        if (m_dialect == SqlDialect::Engine)
            return table.database.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0
                   || (table.database.isEmpty() && m_ownTables.contains(table.name.toCaseFolded()));
        return false;
    }

    // A keyword where a name was looked for: no table (MERGE's "THEN UPDATE SET", "INSERT VALUES", a
    // trigger's "AFTER UPDATE ON", "FOR DELETE, UPDATE AS", "NOT FOR REPLICATION", a key's "ON DELETE
    // CASCADE", a cursor's "FOR UPDATE OF"); a word that begins a statement is no name either.
    bool clauseWord(int k) const
    {
        if (m_tokens[k].type != SqlToken::Type::Word)
            return false;
        for (const QStringView w : {u"set", u"values", u"default", u"select", u"from", u"where", u"on", u"of", u"when", u"output",
                                    u"as", u"with", u"using", u"top", u"into", u"or", u"exec", u"execute", u"cascade", u"restrict",
                                    u"not", u"for", u"then", u"else", u"end"})
            if (word(k, w))
                return true;
        // ON DELETE NO ACTION
        if (word(k, u"no") && word(k + 1, u"action"))
            return true;
        return isStatementWord(m_tokens[k].view(m_text));
    }

    // Past the engine's OR <conflict> and the server's TOP (n) [PERCENT].
    int conflictOrTop(int k) const
    {
        if (m_dialect == SqlDialect::Engine && word(k, u"or"))
            return k + 2;
        if (word(k, u"top")) {
            k = punct(k + 1, u"(") ? closing(k + 1) + 1 : k + 2;
            if (word(k, u"percent"))
                ++k;
        }
        return k;
    }

    int closing(int open) const
    {
        int depth = 0;
        for (int k = open; k < m_tokens.size(); ++k) {
            if (punct(k, u"("))
                ++depth;
            else if (punct(k, u")") && --depth == 0)
                return k;
        }
        return int(m_tokens.size());
    }

    int insert(int k)
    {
        k = conflictOrTop(k);
        if (word(k, u"into"))
            ++k;
        return written(k);
    }

    // The table named at k is written; an alias of the server's UPDATE and DELETE stands for the
    // table it names in the statement's FROM.
    int written(int k, bool mayBeAlias = false)
    {
        if (!namePart(k) || clauseWord(k))
            return k;
        QStringList parts;
        const int after = name(k, parts);
        SqlObjectName table = objectName(parts);
        if (mayBeAlias && m_dialect == SqlDialect::Server && parts.size() == 1)
            table = aliased(table);
        note(m_out.tables, table, own(table));
        return after;
    }

    // The table an alias stands for: "FROM|JOIN|, name [AS] alias" anywhere in the text.
    SqlObjectName aliased(const SqlObjectName &alias) const
    {
        for (int k = 1; k < m_tokens.size(); ++k) {
            if (!(word(k - 1, u"from") || word(k - 1, u"join") || punct(k - 1, u",")))
                continue;
            QStringList parts;
            int after = name(k, parts);
            if (parts.isEmpty())
                continue;
            if (word(after, u"as"))
                ++after;
            if (after < m_tokens.size() && m_tokens[after].type == SqlToken::Type::Word
                && tokenValue(m_text, m_tokens[after]).compare(alias.name, Qt::CaseInsensitive) == 0)
                return objectName(parts);
        }
        return alias;
    }

    bool beginsCall(int k) const
    {
        const SqlToken &t = m_tokens[k];
        if (t.type == SqlToken::Type::BracketName || t.type == SqlToken::Type::QuotedName)
            return true;
        if (t.type != SqlToken::Type::Word)
            return false;
        const QStringView w = t.view(m_text);
        return !w.startsWith(u'@') && !w.startsWith(u'#') && !isStatementWord(w);
    }

    int call(int k)
    {
        QStringList parts;
        const int after = name(k, parts);
        if (parts.isEmpty())
            return k + 1;
        note(m_out.calls, objectName(parts), false);
        return after;
    }

    // After EXEC: [@result =] a procedure, or a text built to be run.
    int exec(int k)
    {
        if (k < m_tokens.size() && m_tokens[k].view(m_text).startsWith(u'@') && punct(k + 1, u"="))
            k += 2;
        if (k >= m_tokens.size())
            return k;
        const SqlToken &t = m_tokens[k];
        if (punct(k, u"(") || t.type == SqlToken::Type::String || (t.type == SqlToken::Type::Word && t.view(m_text).startsWith(u'@'))) {
            m_out.runsBuiltText = true;
            return k + 1;
        }
        return call(k);
    }

    // CREATE, ALTER or DROP: the object's table (an index's, a trigger's) or the object itself.
    int design(int k)
    {
        const bool creates = word(k, u"create");
        bool temporary = false;
        bool onTable = false;
        ++k;
        for (; k < m_tokens.size() && m_tokens[k].type == SqlToken::Type::Word; ++k) {
            if (word(k, u"temp") || word(k, u"temporary"))
                temporary = true;
            else if (word(k, u"index") || word(k, u"trigger"))
                onTable = true;
            else if (!(word(k, u"or") || word(k, u"alter") || word(k, u"unique") || word(k, u"clustered") || word(k, u"nonclustered")
                       || word(k, u"if") || word(k, u"not") || word(k, u"exists") || word(k, u"table") || word(k, u"view")
                       || word(k, u"procedure") || word(k, u"proc") || word(k, u"function")))
                break;
        }
        QStringList parts;
        int after = name(k, parts);
        if (parts.isEmpty())
            return k;
        SqlObjectName object = objectName(parts);
        if (onTable) {
            // ... name ON table (an index of the server's is dropped the same way).
            int on = after;
            while (on < m_tokens.size() && !word(on, u"on") && !punct(on, u";") && !punct(on, u"("))
                ++on;
            if (word(on, u"on")) {
                QStringList tableParts;
                const int end = name(on + 1, tableParts);
                if (!tableParts.isEmpty()) {
                    object = objectName(tableParts);
                    after = end;
                }
            }
        }
        if (temporary && creates && !onTable)
            m_ownTables.insert(object.name.toCaseFolded());
        note(m_out.tables, object, temporary || own(object));
        return after;
    }

    static void note(QVector<SqlObjectName> &names, const SqlObjectName &name, bool own)
    {
        if (!own && !names.contains(name))
            names.push_back(name);
    }

    const QString &m_text;
    const SqlDialect m_dialect;
    QVector<SqlToken> m_tokens;
    QSet<QString> m_ownTables;
    TextWrites m_out;
};

QString folded(const QString &database, const QString &name) { return (database + u'/' + name).toCaseFolded(); }

std::optional<QVector<SqlObjectName>> procedureWrites(const RoutineCatalog &catalog, const QString &database, const QString &name, int depth)
{
    // A C++ procedure that runs itself, or one another that runs it, says nothing more.
    if (depth > 8)
        return std::nullopt;
    QVector<SqlObjectName> tables;
    const auto add = [&](const QVector<SqlObjectName> &more) {
        for (const SqlObjectName &t : more)
            if (!tables.contains(t))
                tables.push_back(t);
    };
    const std::shared_ptr<const Routine> routine = catalog.procedure(database, name);
    if (!routine) {
        const QStringList modes = catalog.modes(database, name);
        if (modes.isEmpty())
            return std::nullopt;
        for (const QString &mode : modes) {
            const auto written = procedureWrites(catalog, database, mode, depth + 1);
            if (!written)
                return std::nullopt;
            add(*written);
        }
        return tables;
    }
    if (!routine->nativeProcedure)
        return readTables(routine->body, SqlDialect::Engine);
    if (routine->runs.isEmpty())
        return std::nullopt;
    for (const QString &run : routine->runs) {
        const auto written = procedureWrites(catalog, routine->database, run, depth + 1);
        if (!written)
            return std::nullopt;
        add(*written);
    }
    return tables;
}

} // namespace

TextWrites readWrites(const QString &text, SqlDialect dialect) { return Reader(text, dialect).read(); }

std::optional<QVector<SqlObjectName>> readTables(const QString &text, SqlDialect dialect)
{
    TextWrites writes = readWrites(text, dialect);
    if (writes.runsBuiltText || !writes.unread.isEmpty())
        return std::nullopt;
    return std::move(writes.tables);
}

std::optional<QVector<SqlObjectName>> procedureWrites(const RoutineCatalog &catalog, const QString &database, const QString &name)
{
    return procedureWrites(catalog, database, name, 0);
}

WrittenTables::WrittenTables() : m_routines(std::make_unique<RoutineCatalog>())
{
    registerNativeRoutines();
    m_routines->addRoot(QStringLiteral(":/database"));
}

WrittenTables::~WrittenTables() = default;

QVector<SqlObjectName> WrittenTables::of(const QString &text, const QString &defaultDatabase)
{
    if (defaultDatabase != m_defaultDatabase) {
        m_texts.clear();
        m_defaultDatabase = defaultDatabase;
    }
    if (const auto found = m_texts.constFind(text); found != m_texts.constEnd())
        return *found;
    // Texts with their values written in would each be read once: the oldest readings go.
    constexpr qsizetype kTexts = 4096;
    if (m_texts.size() >= kTexts)
        m_texts.clear();

    const auto inDatabase = [&](const SqlObjectName &n) {
        const QString database = n.database.isEmpty() ? defaultDatabase : n.database;
        const QString canonical = canonicalDatabaseName(database);
        return SqlObjectName{canonical.isEmpty() ? database : canonical, n.name};
    };
    const TextWrites writes = readWrites(text, SqlDialect::Server);
    QVector<SqlObjectName> tables;
    const auto add = [&](const SqlObjectName &n) {
        if (!tables.contains(n))
            tables.push_back(n);
    };
    for (const SqlObjectName &t : writes.tables)
        add(inDatabase(t));
    for (const SqlObjectName &c : writes.calls) {
        // A procedure named alone is the default database's; the embedded engine's, Billing's.
        const SqlObjectName procedure =
            inDatabase(c.database.isEmpty() && defaultDatabase.isEmpty() ? SqlObjectName{QStringLiteral("Billing"), c.name} : c);
        const QString key = folded(procedure.database, procedure.name);
        auto known = m_procedures.constFind(key);
        if (known == m_procedures.constEnd())
            known = m_procedures.insert(key, procedureWrites(*m_routines, procedure.database, procedure.name));
        if (!known->has_value()) {
            add(procedure);
            continue;
        }
        for (const SqlObjectName &t : **known)
            add(t.database.isEmpty() ? t : inDatabase(t));
    }
    if (writes.runsBuiltText)
        add({QString(), QStringLiteral("EXEC")});
    for (const QString &statement : writes.unread)
        add({QString(), statement});
    return *m_texts.insert(text, tables);
}

} // namespace db
