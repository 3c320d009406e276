// Parser and evaluator of record-set filters.
#include "data/RecordsetFilter.h"
#include "data/SqlCollation.h"
#include "data/SqlDate.h"
#include "data/SqlTokenizer.h"

#include <QRegularExpression>

namespace qv::data {

namespace {

class Comparison : public RecordsetFilter
{
public:
    int field;
    QString op;
    Variant value;

    bool matches(const QList<Variant> &row) const override
    {
        const Variant &v = row.value(field);
        if (value.isNull())
            return op == QLatin1String("=") ? v.isNull() : !v.isNull();
        if (v.isNull() || v.isEmpty())
            return false;
        if (op == QLatin1String("LIKE"))
            return like(v.toText());
        int cmp;
        if (v.type() == Variant::Type::Date) {
            // #date# and 'date' literals: ISO, or m/d/yyyy as ADO reads them.
            DateParts d;
            if (!parseDateText(value.toText(), &d, 101))
                return false;
            const QDateTime a = v.toDateTime(), b = toDateTime(d);
            cmp = a < b ? -1 : (a > b ? 1 : 0);
        } else if (v.isNumeric() && value.isNumeric()
                   && (v.type() != Variant::Type::String || value.type() != Variant::Type::String)) {
            const double a = v.toDouble(), b = value.toDouble();
            cmp = a < b ? -1 : (a > b ? 1 : 0);
        } else {
            const QByteArray a = v.toText().toUtf8(), b = value.toText().toUtf8();
            cmp = compareText(a.constData(), int(a.size()), b.constData(), int(b.size()));
        }
        if (op == QLatin1String("="))
            return cmp == 0;
        if (op == QLatin1String("<>"))
            return cmp != 0;
        if (op == QLatin1String("<"))
            return cmp < 0;
        if (op == QLatin1String(">"))
            return cmp > 0;
        if (op == QLatin1String("<="))
            return cmp <= 0;
        return cmp >= 0;
    }

    bool like(const QString &text) const
    {
        QString pattern = value.toText();
        QString rx;
        for (QChar c : pattern) {
            if (c == QLatin1Char('*') || c == QLatin1Char('%'))
                rx += QLatin1String(".*");
            else
                rx += QRegularExpression::escape(QString(c));
        }
        QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
        return re.match(text).hasMatch();
    }
};

class Junction : public RecordsetFilter
{
public:
    bool isAnd;
    std::shared_ptr<RecordsetFilter> left, right;
    bool matches(const QList<Variant> &row) const override
    {
        return isAnd ? (left->matches(row) && right->matches(row))
                     : (left->matches(row) || right->matches(row));
    }
};

struct FilterParser
{
    QList<Token> tokens;
    int pos = 0;
    const std::function<int(const QString &)> &fieldIndex;
    QString error;

    bool atWord(const char *w) const
    {
        return pos < tokens.size() && tokens[pos].kind == TokenKind::Word
            && tokens[pos].text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
    }

    std::shared_ptr<RecordsetFilter> orExpr()
    {
        auto left = andExpr();
        while (left && atWord("Or")) {
            ++pos;
            auto j = std::make_shared<Junction>();
            j->isAnd = false;
            j->left = left;
            j->right = andExpr();
            if (!j->right)
                return nullptr;
            left = j;
        }
        return left;
    }

    std::shared_ptr<RecordsetFilter> andExpr()
    {
        auto left = factor();
        while (left && atWord("And")) {
            ++pos;
            auto j = std::make_shared<Junction>();
            j->isAnd = true;
            j->left = left;
            j->right = factor();
            if (!j->right)
                return nullptr;
            left = j;
        }
        return left;
    }

    std::shared_ptr<RecordsetFilter> fail(const QString &msg)
    {
        if (error.isEmpty())
            error = msg;
        return nullptr;
    }

    std::shared_ptr<RecordsetFilter> factor()
    {
        if (pos >= tokens.size())
            return fail(QStringLiteral("falta una condición al final del filtro"));
        if (tokens[pos].kind == TokenKind::LParen) {
            ++pos;
            auto inner = orExpr();
            if (!inner)
                return nullptr;
            if (pos >= tokens.size() || tokens[pos].kind != TokenKind::RParen)
                return fail(QStringLiteral("falta \")\" en el filtro"));
            ++pos;
            return inner;
        }
        const Token &name = tokens[pos];
        if (name.kind != TokenKind::Word && name.kind != TokenKind::QuotedName)
            return fail(QStringLiteral("se esperaba un campo cerca de \"%1\"").arg(name.text));
        QString fieldName = name.text;
        if (name.kind == TokenKind::QuotedName)
            fieldName = fieldName.mid(1, fieldName.size() - 2);
        auto c = std::make_shared<Comparison>();
        c->field = fieldIndex(fieldName);
        if (c->field < 0)
            return fail(QStringLiteral("campo desconocido en el filtro: \"%1\"").arg(fieldName));
        ++pos;
        if (atWord("Like")) {
            c->op = QStringLiteral("LIKE");
        } else if (pos < tokens.size() && tokens[pos].kind == TokenKind::Operator) {
            c->op = tokens[pos].text == QLatin1String("!=") ? QStringLiteral("<>") : tokens[pos].text;
            static const QStringList ops = {QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("<"),
                                            QStringLiteral(">"), QStringLiteral("<="), QStringLiteral(">=")};
            if (!ops.contains(c->op))
                return fail(QStringLiteral("operador no válido en el filtro: \"%1\"").arg(c->op));
        } else {
            return fail(QStringLiteral("se esperaba un operador después de \"%1\"").arg(fieldName));
        }
        ++pos;
        if (pos >= tokens.size())
            return fail(QStringLiteral("falta el valor de \"%1\"").arg(fieldName));
        bool negative = false;
        if (tokens[pos].kind == TokenKind::Operator && tokens[pos].text == QLatin1String("-")) {
            negative = true;
            ++pos;
        }
        if (pos >= tokens.size())
            return fail(QStringLiteral("falta el valor de \"%1\"").arg(fieldName));
        const Token &v = tokens[pos++];
        if (v.kind == TokenKind::Number) {
            double d;
            Variant::parseNumber(v.text, &d);
            if (v.text.contains(QLatin1Char('.')) || v.text.contains(QLatin1Char('e'), Qt::CaseInsensitive))
                c->value = negative ? -d : d;
            else
                c->value = negative ? -v.text.toLongLong() : v.text.toLongLong();
        } else if (v.kind == TokenKind::String) {
            QString s = v.text.mid(1, v.text.size() - 2);
            c->value = s.replace(QLatin1String("''"), QLatin1String("'"));
        } else if (v.kind == TokenKind::Word && v.text.compare(QLatin1String("Null"), Qt::CaseInsensitive) == 0) {
            if (c->op != QLatin1String("=") && c->op != QLatin1String("<>"))
                return fail(QStringLiteral("Null sólo admite = o <>"));
            c->value = Variant::null();
        } else if (v.kind == TokenKind::Illegal && v.text == QLatin1String("#")) {
            return fail(QStringLiteral("fecha mal escrita en el filtro"));
        } else {
            return fail(QStringLiteral("valor no válido en el filtro: \"%1\"").arg(v.text));
        }
        return c;
    }
};

} // namespace

std::shared_ptr<RecordsetFilter> RecordsetFilter::parse(const QString &text,
                                                        const std::function<int(const QString &)> &fieldIndex,
                                                        QString *error)
{
    // #date# literals become quoted texts before tokenizing.
    QString prepared = text;
    static const QRegularExpression hashDate(QStringLiteral("#([^#]*)#"));
    prepared.replace(hashDate, QStringLiteral("'\\1'"));
    FilterParser p{tokenize(prepared), 0, fieldIndex, {}};
    auto result = p.orExpr();
    if (result && p.pos < p.tokens.size())
        result = p.fail(QStringLiteral("texto sobrante en el filtro: \"%1\"").arg(p.tokens[p.pos].text));
    if (!result)
        *error = p.error;
    return result;
}

} // namespace qv::data
