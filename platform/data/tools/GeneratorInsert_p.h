// A prepared insert of the synthetic-database generator, bound by position
// and run again for every row. Header-only: the programs that generate
// databases compile the generator's one source file.
#pragma once
#include <QString>
#include <sqlite3.h>

namespace qv::data::generator {

class Insert
{
public:
    Insert(sqlite3 *db, const char *sql)
    {
        m_ok = sqlite3_prepare_v2(db, sql, -1, &m_st, nullptr) == SQLITE_OK;
        if (!m_ok)
            m_error = QString::fromUtf8(sqlite3_errmsg(db));
    }
    ~Insert() { sqlite3_finalize(m_st); }
    Insert(const Insert &) = delete;
    Insert &operator=(const Insert &) = delete;
    bool ok() const { return m_ok; }
    // Read at once: a later statement's preparation overwrites the connection's message.
    QString error() const { return m_error; }
    Insert &text(int i, const QString &v)
    {
        const QByteArray b = v.toUtf8();
        sqlite3_bind_text(m_st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Insert &num(int i, qint64 v)
    {
        sqlite3_bind_int64(m_st, i, v);
        return *this;
    }
    Insert &null(int i)
    {
        sqlite3_bind_null(m_st, i);
        return *this;
    }
    bool run()
    {
        const int rc = sqlite3_step(m_st);
        sqlite3_reset(m_st);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3_stmt *m_st = nullptr;
    bool m_ok = false;
    QString m_error;
};

} // namespace qv::data::generator
