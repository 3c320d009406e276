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

} // namespace qv::data::rewrite
