// One layout being run (the main report or a sub-report): its sections by
// kind, its groups with their keys, the fields a row binds and the
// summaries its rows add to. Set up in GroupsAndSummaries.cpp; private to
// the run.
#pragma once
#include "report/Layout.h"

#include <QHash>
#include <QList>
#include <memory>

namespace qv::data {
class Recordset;
}

namespace qv::report {

// A row's value as the summaries take it: read once, added to the report's,
// the group's and the page's totals.
struct SummaryValue
{
    bool counted = false;
    bool numeric = false;
    double number = 0;
    SummaryValue() = default;
    SummaryValue(const Variant &v, bool counted) : counted(counted)
    {
        if (!counted)
            return;
        if (v.type() == Variant::Type::Int || v.type() == Variant::Type::Double || v.type() == Variant::Type::Bool) {
            number = v.toDouble();
            numeric = true;
        } else if (v.type() == Variant::Type::String) {
            numeric = Variant::parseNumber(v.toString(), &number);
        }
    }
};

struct Accumulator
{
    double sum = 0;
    qint64 count = 0;
    double min = 0, max = 0;
    void reset() { *this = Accumulator(); }
    void add(const SummaryValue &v)
    {
        if (!v.counted)
            return;
        if (v.numeric) {
            const double d = v.number;
            if (count == 0 || d < min) min = d;
            if (count == 0 || d > max) max = d;
            sum += d;
        }
        ++count;
    }
    Variant result(int func) const
    {
        switch (func) {
        case 1: return count ? Variant(sum / double(count)) : Variant(0.0);
        case 2: return Variant(count);
        case 3: return Variant(min);
        case 4: return Variant(max);
        default: return Variant(sum);
        }
    }
};

struct Summary
{
    Control *control = nullptr;
    int column = -1;
    int groupLevel = -1;
    Accumulator report, page, group;

    // What its field shows now: the total of its scope, by its function.
    Variant value() const;
};

// Whether the summary counts the current row, with the value it reads
// from it.
bool rowCounted(const Summary &s, const std::shared_ptr<data::Recordset> &rs, Variant *v);

struct Binding
{
    Control *control;
    int column;
};

struct Group
{
    Section *header = nullptr;
    Section *footer = nullptr;
    int column = -1;
    bool keyed = false;
};

struct LayoutRun
{
    Layout *layout = nullptr;
    std::shared_ptr<data::Recordset> rs;
    QList<Group> groups;
    Section *reportHeader = nullptr, *pageHeader = nullptr, *detail = nullptr, *pageFooter = nullptr,
            *reportFooter = nullptr;
    QHash<Section *, QList<Binding>> bindings;
    QList<Summary> summaries;
    // The size the rows of a detail field share, where it is smaller
    // than the field's own.
    QHash<const Control *, FontSpec> columnFonts;

    // Finds `l`'s record set, sections, groups, summaries and bound fields,
    // and the sizes its detail rows share.
    void prepare(Layout &l);
};

} // namespace qv::report
