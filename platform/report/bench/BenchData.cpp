// The report-throughput data and the RBENCH layout's code-behind.
#include "BenchData.h"
#include "report/Layout.h"

#include <QFile>
#include <QTextStream>

using namespace qv::report;

// Group heading made of the audit code and name, as the benchmark prints it.
QV_REGISTER_LAYOUT_CODE(RBENCH, [](Layout &l) {
    l.onFormat(QStringLiteral("GRPAuditH"), [](Layout &r) {
        r.control(QStringLiteral("lblAuditoria"))->caption =
            QStringLiteral("Auditoría %1 — %2").arg(r.control(QStringLiteral("FAudit"))->text(),
                                                   r.control(QStringLiteral("FAuditName"))->text());
    });
})

std::shared_ptr<FakeRecordset> readTsv(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return nullptr;
    QTextStream in(&f);
    const QStringList columns = in.readLine().split(QLatin1Char('\t'));
    QList<qv::VariantList> rows;
    while (!in.atEnd()) {
        qv::VariantList row;
        for (const QString &v : in.readLine().split(QLatin1Char('\t')))
            row << qv::Variant(v);
        rows << row;
    }
    return std::make_shared<FakeRecordset>(columns, rows);
}
