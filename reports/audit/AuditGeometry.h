// Fitting the audit layouts to the paper: which controls of each layout
// move or widen, given the layout width W (the paper width), all in twips.
// The report reads the named controls' boxes, applies one of these and
// writes the boxes back, so the rules stay apart from the engine.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <stdexcept>

namespace QvInformes::audit {

struct Box
{
    double left = 0, top = 0, width = 0, height = 0; // twips
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;            // lines only, twips
};

class MissingControl : public std::runtime_error
{
public:
    explicit MissingControl(const QString &name);
    QString name;
};

// Controls by name; asking for one that is not there throws MissingControl.
class Boxes
{
public:
    void insert(const QString &name, const Box &box) { m_boxes.insert(name, box); }
    bool contains(const QString &name) const { return m_boxes.contains(name); }
    Box &operator[](const QString &name);
    const Box &operator[](const QString &name) const;
    QStringList names() const { return m_boxes.keys(); }

private:
    QHash<QString, Box> m_boxes;
};

// The page-number group right-aligned against W - 1000.
void placePageGroup(Boxes &b, double W);

// Work orders "C04R01", "C04R02", "C04R03".
void stretchWorkOrder(Boxes &b, double W, const QString &code);
// Analytic layouts A ("C04R11") and B ("C04R12"): columns cut from the
// reference line, 60 twips apart.
void stretchAnalytic(Boxes &b, double W, bool layoutB);
// The analytic layouts ("C04R11", "C04R12", "C04R17" to "C04R24"): the rules the layout has
// (each takes Line01's ends), the columns cut from Line01 and whether the
// delivery box spans the line.
struct AnalyticColumn
{
    QString heading;
    QString field;
    double share; // percent of Line01
};
struct AnalyticShape
{
    QStringList rules;
    QList<AnalyticColumn> columns;
    bool deliveryBox = true;
    bool notice = false; // the page footer's notice, Label18
};
AnalyticShape analyticShape(const QString &code);
void stretchAnalytic(Boxes &b, double W, const AnalyticShape &shape);
// Internal-audit report "C04R13" and the considerations report "C04R15".
void stretchInternalAudit(Boxes &b, double W, bool considerations);
// Detailed reports "C04R14" and "C04R16": the grid fills the reference line.
void stretchDetailed(Boxes &b, double W, const QString &code);

// Column shares of the detailed grid, field and heading per column.
struct GridColumn
{
    QString field;
    QString heading;
    double share;
};
QList<GridColumn> detailedColumns(const QString &code);

} // namespace QvInformes::audit
