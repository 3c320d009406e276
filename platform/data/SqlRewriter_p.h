// Helpers shared by the two halves of the rewriter (statement structure in
// SqlRewriter.cpp, functions and conversions in SqlRewriteFunctions.cpp).
#pragma once
#include "data/SqlParser.h"

#include <QList>
#include <QString>

namespace qv::data::rewrite {

using Nodes = QList<SqlNode>;

// A word's text in capitals (keyword tests).
const QString &upperWord(const SqlNode &n);
// Items of a group split at its top-level commas.
QList<Nodes> splitArguments(const Nodes &items);
// The items as the caller wrote them, for error messages.
QString nodeText(const Nodes &items);

// Words that end an expression (Select, From, And, Join, When, ...).
bool isClauseWord(const SqlNode &n);
// A column reference: Name, A.Name, [Name], db.A.Name.
bool isColumnReference(const Nodes &items, int from, int to);

// A Case block's items split at its top-level When, Then and Else.
struct CaseParts
{
    Nodes base;
    QList<QPair<Nodes, Nodes>> whens;
    Nodes elseValue;
    bool hasElse = false;
};
bool splitCase(const Nodes &items, CaseParts *parts);

} // namespace qv::data::rewrite
