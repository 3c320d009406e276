// The follow-up statistics end to end: requests through the module's entry
// object, unattended, against the demo database (figures checked against
// counts of their own) and a fixture of edge cases; text exports read back
// row by row, PDFs through pdftotext.
#include "ReportRun.h"

#include "data/ClientRecordset.h"
#include "data/KDProcedure.h"
#include "data/SqliteConnection.h"
#include "PdfPageCheck.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>

using namespace QvInformes::audit::test;

namespace {

const QString Exported = QStringLiteral("La Exportación Finalizó con Éxito");
const QString NoData = QStringLiteral("No Hay Información para el Reporte Seleccionado");

QString statistics() { return QStringLiteral(QUOVANT_BINARY_DIR "/reports/followup/tests/statistics.sqlite"); }
QString movements() { return QStringLiteral(QUOVANT_BINARY_DIR "/reports/followup/tests/movements.sqlite"); }

QString flat(const QString &text) { return text.normalized(QString::NormalizationForm_KC).simplified(); }

Request request(const char *code, const QString &filter, int format = 0)
{
    Request r;
    r.code = QLatin1String(code);
    r.filter = filter;
    r.format = format;
    return r;
}

QString periodFilter(const char *entity, const char *from, const char *to)
{
    return QStringLiteral("EntidadId = '%1' And DateDiff(dd, Convert(DateTime, '%2',101), FechaDH) >= 0 And "
                          "DateDiff(dd, Convert(DateTime, '%3',101), FechaDH) <= 0")
        .arg(QLatin1String(entity), QLatin1String(from), QLatin1String(to));
}

QString ageFilter(const char *entity, const char *date)
{
    return QStringLiteral("EntidadId = %1 And DateDiff(dd, Convert(DateTime, '%2'), FechaX) = 0")
        .arg(QLatin1String(entity), QLatin1String(date));
}

// The database's and the modules' clock fixed for a scope.
struct ClockAt
{
    explicit ClockAt(const char *when) { qputenv("QUOVANT_NOW", when); }
    ~ClockAt() { qunsetenv("QUOVANT_NOW"); }
};

// One number from the database the report ran on.
qint64 count(const QString &database, const QString &sql)
{
    qputenv("QUOVANT_DB", QFile::encodeName(database));
    qv::data::KDProcedure db;
    const auto rs = db.fetch(QStringLiteral("QVI"), sql, {}, 1);
    EXPECT_TRUE(rs) << db.errDescription().toStdString() << "\n" << sql.toStdString();
    return rs && rs->recordCount() > 0 ? rs->value(0).toInt() : -1;
}

// The rows of a text export: the caption of each line (its first cell) and
// its figures. A caption printed twice keeps its first line ("Total" of the
// detail comes before the one of "Stock Actual").
struct Rows
{
    QHash<QString, QList<qint64>> byCaption;
    QStringList order;
    QHash<QString, QList<qint64>> later; // the second line of a caption
    QList<qint64> operator[](const QString &caption) const { return byCaption.value(caption); }
};

Rows rowsOf(const QString &text)
{
    Rows rows;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const QStringList cells = line.trimmed().split(QStringLiteral("  "), Qt::SkipEmptyParts);
        if (cells.size() < 2)
            continue;
        QList<qint64> figures;
        bool numeric = true;
        for (int i = 1; i < cells.size() && numeric; ++i) {
            bool ok = false;
            figures << cells.at(i).trimmed().toLongLong(&ok);
            numeric = ok;
        }
        if (!numeric)
            continue;
        const QString caption = cells.first().trimmed();
        if (rows.byCaption.contains(caption)) {
            rows.later.insert(caption, figures);
            continue;
        }
        rows.byCaption.insert(caption, figures);
        rows.order << caption;
    }
    return rows;
}

qint64 sumAt(const QList<qint64> &figures, std::initializer_list<int> at)
{
    qint64 s = 0;
    for (int i : at)
        s += figures.value(i);
    return s;
}

const QStringList States = {"Pendiente", "En Proceso", "Con Prórroga", "Respondida", "En Revisión",
                            "Regularizada", "Asumida por la Gerencia", "Anulada"};

// Each row's sub-totals and total are those of its counts (the layout's
// handler), and the total row sums the columns.
void expectStateSums(const Rows &rows)
{
    QList<qint64> columns(17, 0);
    for (const QString &state : States) {
        const QList<qint64> f = rows[state];
        ASSERT_EQ(f.size(), 17) << state.toStdString();
        for (int risk = 0; risk < 4; ++risk)
            EXPECT_EQ(f[risk * 4 + 3], sumAt(f, {risk * 4, risk * 4 + 1, risk * 4 + 2})) << state.toStdString();
        EXPECT_EQ(f[16], sumAt(f, {3, 7, 11, 15})) << state.toStdString();
        for (int i = 0; i < 17; ++i)
            columns[i] += f[i];
    }
    EXPECT_EQ(rows[QStringLiteral("Total")], columns);
}

// The open stock of an entity worked out day by day, apart from the
// procedure: each observation's state at the end of every day from the day
// before `from` to `to` (its first snapshot dated after the day, the
// earliest written, else its current row), whether that state is in the
// stock and its cell; then SI and SF from the first and last day, A from
// the days a cell holds an observation it did not hold the day before, B
// from the days before it lets one go. Figures by feasibility 0 to 3, each
// 16 in the layout's order (SI A B SF for risk 0, then for risk 1, ...).
struct Stock
{
    QHash<qint64, QList<qint64>> figures;
    QList<qint64> closing; // the observations in the stock at `to`
};

Stock stockByDay(const QString &database, int entity, const QDate &from, const QDate &to)
{
    const QString days = QStringLiteral(
        "With Recursive Dias(D) As ( Select date('%1', '-1 day') Union All Select date(D, '+1 day') From Dias "
        "Where D < '%2' ), "
        "Estados As ( Select O.ObservacionSeguimientoId As Id, Dias.D, "
        "  Case When H.SnapshotId Is Null Then O.ObservacionRelacionId Else H.ObservacionRelacionId End As Rel, "
        "  Case When H.SnapshotId Is Null Then O.EntidadId Else H.EntidadId End As Ent, "
        "  Case When H.SnapshotId Is Null Then O.RiesgoId Else H.RiesgoId End As R, "
        "  Case When H.SnapshotId Is Null Then O.EstadoId Else H.EstadoId End As Estado, "
        "  Case When H.SnapshotId Is Null Then O.FechaAlta Else H.FechaAlta End As Alta, "
        "  Coalesce(Case When H.SnapshotId Is Null Then O.FResolucionId Else H.FResolucionId End, 0) As F "
        "  From ObservacionesSeguimiento O Cross Join Dias "
        "  Left Join ObservacionesSeguimientoHistorico H On H.ObservacionSeguimientoId = O.ObservacionSeguimientoId "
        "   And H.HistoricoId > Cast(strftime('%Y%m%d', Dias.D) As Integer) "
        "   And Not Exists ( Select 1 From ObservacionesSeguimientoHistorico E "
        "    Where E.ObservacionSeguimientoId = H.ObservacionSeguimientoId "
        "     And E.HistoricoId > Cast(strftime('%Y%m%d', Dias.D) As Integer) "
        "     And ( E.HistoricoId < H.HistoricoId Or ( E.HistoricoId = H.HistoricoId And E.SnapshotId < H.SnapshotId ) ) ) ), "
        "Stock As ( Select Id, D, F, R From Estados Where Rel = 0 And Ent = %3 And R Between 0 And 3 "
        "  And Estado In ( 1 , 2 ) And date(Alta) <= D ) ")
                             .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate))
                             .arg(entity);
    const QString kinds = QStringLiteral(
        "Select 0 As K , F , R , Count(*) As N From Stock Where D < '%1' Group By F , R "
        "Union All Select 1 , F , R , Count(*) From Stock S Where D >= '%1' And Not Exists ( Select 1 From Stock P "
        " Where P.Id = S.Id And P.D = date(S.D, '-1 day') And P.F = S.F And P.R = S.R ) Group By F , R "
        "Union All Select 2 , F , R , Count(*) From Stock S Where D < '%2' And Not Exists ( Select 1 From Stock N "
        " Where N.Id = S.Id And N.D = date(S.D, '+1 day') And N.F = S.F And N.R = S.R ) Group By F , R "
        "Union All Select 3 , F , R , Count(*) From Stock Where D = '%2' Group By F , R")
                              .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate));
    Stock stock;
    for (qint64 f = 0; f < 4; ++f)
        stock.figures.insert(f, QList<qint64>(16, 0));
    qv::data::SqliteConnection db;
    EXPECT_TRUE(db.open(database)) << db.lastError().toStdString();
    std::shared_ptr<qv::data::ClientRecordset> rows;
    EXPECT_TRUE(db.run(days + kinds, {}, {}, &rows)) << db.lastError().toStdString();
    for (rows ? rows->moveFirst() : void(); rows && !rows->isEOF(); rows->moveNext()) {
        const qint64 f = rows->value(QStringLiteral("F")).toInt();
        const qint64 r = rows->value(QStringLiteral("R")).toInt();
        if (stock.figures.contains(f))
            stock.figures[f][r * 4 + rows->value(QStringLiteral("K")).toInt()] = rows->value(QStringLiteral("N")).toInt();
    }
    EXPECT_TRUE(db.run(days + QStringLiteral("Select Id From Stock Where D = '%1' Order By Id").arg(to.toString(Qt::ISODate)),
                       {}, {}, &rows))
        << db.lastError().toStdString();
    for (rows ? rows->moveFirst() : void(); rows && !rows->isEOF(); rows->moveNext())
        stock.closing << rows->value(0).toInt();
    return stock;
}

const QStringList Feasibilities = {QStringLiteral("N/A"), QString::fromUtf8("Difícil"), QStringLiteral("Medio"),
                                   QString::fromUtf8("Fácil")};

// The report's detail rows against the stock worked out day by day, and
// SF = SI + A - B in every cell.
void expectMovements(const Rows &rows, const Stock &stock, const std::string &text)
{
    for (int f = 0; f < 4; ++f) {
        const QList<qint64> printed = rows[Feasibilities[f]];
        ASSERT_EQ(printed.size(), 16) << text;
        EXPECT_EQ(printed, stock.figures.value(f)) << Feasibilities[f].toStdString() << "\n" << text;
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(printed[r * 4 + 3], printed[r * 4] + printed[r * 4 + 1] - printed[r * 4 + 2])
                << Feasibilities[f].toStdString() << " risk " << r;
    }
}

} // namespace

TEST(StateStatistics, DemoDatabase)
{
    const QString demo = ReportRun::demoDatabase();
    ReportRun run(demo);
    const Outcome pdf = run.run(request("C06R61", QString(), 2));
    ASSERT_EQ(pdf.messages, QStringList{Exported});
    EXPECT_EQ(pdf.written, QStringLiteral("RC06R61.pdf"));
    const QString text = flat(pdf.text);
    for (const char *phrase : {"Estadística de Seguimiento - Observaciones en Seguimiento por Estados",
                               "Detalle de Observaciones por Origen",
                               "Parámetros Utilizados en el Reporte [ Toda la Información ]", "Sin Calificar",
                               "Riesgo Alto", "Riesgo Medio", "Riesgo Bajo", "CEN SUC SIS S/Total", "TOTAL",
                               "[RC06R61] - [ Emitido por : "})
        EXPECT_TRUE(text.contains(QString::fromUtf8(phrase))) << phrase << "\n" << pdf.text.toStdString();
    for (const QString &state : States)
        EXPECT_TRUE(text.contains(state)) << state.toStdString();

    auto counted = [](const QString &filter) {
        return QStringLiteral("Select Count(*) From ( Select * From ObservacionesSeguimiento Where ") +
               (filter.isEmpty() ? QStringLiteral("1 = 1") : filter) +
               QStringLiteral(" ) A Inner Join TipoEstadosSeguimiento B On A.EstadoId = B.EstadoId Where "
                              "ObservacionRelacionId = 0 And TipoObservacionId Between 1 And 3 And RiesgoId Between 0 And 3");
    };
    struct Case
    {
        const char *filter;
        const char *parameters;
    };
    const QList<Case> cases = {{"", "[ Toda la Información ]"}, {"EstadoId = 1", "[ EstadoId = 1 ]"},
                               {"EntidadId = 1 And RiesgoId In ( 1 , 2 )", "[ EntidadId = 1 And RiesgoId In ( 1 , 2 ) ]"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter);
        const QString filter = QString::fromUtf8(c.filter);
        const Outcome o = run.run(request("C06R61", filter));
        ASSERT_EQ(o.messages, QStringList{Exported});
        EXPECT_TRUE(o.text.contains(QString::fromUtf8(c.parameters))) << o.text.toStdString();
        const Rows rows = rowsOf(o.text);
        expectStateSums(rows);
        const qint64 expected = count(demo, counted(filter));
        EXPECT_GT(expected, 0);
        EXPECT_EQ(rows[QStringLiteral("Total")].value(16), expected) << o.text.toStdString();
    }
    // A filter the database cannot read: no data, no file.
    const Outcome bad = run.run(request("C06R61", QStringLiteral("Nada = 1")));
    EXPECT_EQ(bad.messages, QStringList{NoData});
    EXPECT_TRUE(bad.file.isEmpty());
}

// Related observations, other types, risks outside 0 to 3 and states
// without a row count nowhere; an unrated one counts under "Sin Calificar".
TEST(StateStatistics, FixtureEdgeCases)
{
    ReportRun run(statistics());
    const Outcome o = run.run(request("C06R61", QStringLiteral("EntidadId = 4")));
    ASSERT_EQ(o.messages, QStringList{Exported});
    const Rows rows = rowsOf(o.text);
    expectStateSums(rows);
    // CEN SUC SIS S/Total per risk 0 to 3, then TOTAL.
    // 509 unrated, 503 high, 501 low; the related 510, 511 of type 4 and 513
    // of risk 4 nowhere.
    EXPECT_EQ(rows[QStringLiteral("Pendiente")], (QList<qint64>{1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 1, 3}));
    EXPECT_EQ(rows[QStringLiteral("En Proceso")], (QList<qint64>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 2, 0, 0, 0, 0, 2}));
    EXPECT_EQ(rows[QStringLiteral("Asumida por la Gerencia")],
              (QList<qint64>{0, 0, 0, 0, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 3}));
    EXPECT_EQ(rows[QStringLiteral("Anulada")], (QList<qint64>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1}));
    // 508, in a state without a row, is in no row.
    EXPECT_EQ(rows[QStringLiteral("Total")].value(16), 9);
    // The related 510 would make Pendiente's low risk 2.
    EXPECT_EQ(rows[QStringLiteral("Total")].value(12), 1);
}

// A filter with "Or" in it restricts the main observations all the same:
// the related ones stay out.
TEST(StateStatistics, FilterWithOr)
{
    ReportRun run(statistics());
    const Outcome either = run.run(request("C06R61", QStringLiteral("EstadoId = 2 Or EstadoId = 1")));
    const Outcome in = run.run(request("C06R61", QStringLiteral("EstadoId In ( 1 , 2 )")));
    ASSERT_EQ(either.messages, QStringList{Exported});
    ASSERT_EQ(in.messages, QStringList{Exported});
    EXPECT_TRUE(either.text.contains(QStringLiteral("[ EstadoId = 2 Or EstadoId = 1 ]")));
    EXPECT_EQ(rowsOf(either.text).byCaption, rowsOf(in.text).byCaption) << either.text.toStdString();
}

// Only the first count column carries a thousands separator; sub-totals,
// totals and the other columns print plain digits.
TEST(StateStatistics, ThousandsInTheFirstColumnOnly)
{
    ReportRun run(statistics());
    const Outcome o = run.run(request("C06R61", QStringLiteral("EntidadId = 6")));
    ASSERT_EQ(o.messages, QStringList{Exported});
    const QRegularExpression pending(QStringLiteral("Pendiente  1[.,]200  1100  0  2300  0  "));
    EXPECT_TRUE(o.text.contains(pending)) << o.text.toStdString();
    EXPECT_TRUE(o.text.contains(QRegularExpression(QStringLiteral("Total  1200  1100  0  2300  0 .*  2300\\s"))))
        << o.text.toStdString();
}

// Current and earlier fiscal years: the figures never depend on the
// filter, which is printed only.
TEST(FiscalYearStatistics, DemoDatabase)
{
    const QString demo = ReportRun::demoDatabase();
    ReportRun run(demo);
    const Outcome pdf = run.run(request("C06R65", QString(), 2));
    ASSERT_EQ(pdf.messages, QStringList{Exported});
    const QString text = flat(pdf.text);
    for (const char *phrase : {"Estadística de Seguimiento - Observaciones en Seguimiento por Estados",
                               "Detalle de Observaciones por Origen y Ejercicio", "Ejercicio Actual",
                               "Ejercicio Anterior", "Operativas", "Sistemas", "Baj Med Alt S/T",
                               "Parámetros Utilizados en el Reporte [ Toda la Información ]", "[RC06R65] - "})
        EXPECT_TRUE(text.contains(QString::fromUtf8(phrase))) << phrase << "\n" << pdf.text.toStdString();

    // Every row of a known state, risk 1 to 3 and type 1 to 3 by its fiscal
    // year: a closed, assumed or cancelled one's is the whole number its
    // attributes hold, when they hold one.
    const qint64 current = count(demo, QStringLiteral("Select Max(EjercicioId) From EntidadesEjercicios"));
    qint64 all = 0, inCurrent = 0, assumedInCurrent = 0;
    {
        qputenv("QUOVANT_DB", QFile::encodeName(demo));
        qv::data::KDProcedure db;
        const auto rs = db.fetch(
            QStringLiteral("QVI"),
            QStringLiteral("Select A.EstadoId , A.EjercicioId , B.Atributo001 From ObservacionesSeguimiento A Inner Join "
                           "TipoEstadosSeguimiento S On A.EstadoId = S.EstadoId Left Join ObservacionesSeguimientoAtributos B "
                           "On A.ObservacionSeguimientoId = B.ObservacionSeguimientoId Where A.RiesgoId Between 1 And 3 And "
                           "A.TipoObservacionId Between 1 And 3"),
            {}, 1);
        ASSERT_TRUE(rs);
        for (rs->moveFirst(); !rs->isEOF(); rs->moveNext()) {
            const qint64 state = rs->value(QStringLiteral("EstadoId")).toInt();
            qint64 year = rs->value(QStringLiteral("EjercicioId")).toInt();
            const qv::Variant attribute = rs->value(QStringLiteral("Atributo001"));
            bool whole = false;
            const qint64 named = attribute.isNull() ? 0 : attribute.toText().toLongLong(&whole);
            if (state >= 6 && state <= 8 && whole)
                year = named;
            all += year <= current;
            inCurrent += year == current;
            assumedInCurrent += year == current && state == 7;
        }
    }
    ASSERT_GT(inCurrent, 0);
    for (const char *filter : {"", "EstadoId = 1"}) {
        SCOPED_TRACE(filter);
        const Outcome o = run.run(request("C06R65", QString::fromUtf8(filter)));
        ASSERT_EQ(o.messages, QStringList{Exported});
        const Rows rows = rowsOf(o.text);
        qint64 currentSum = 0, earlierSum = 0;
        for (const QString &state : States) {
            const QList<qint64> f = rows[state];
            ASSERT_EQ(f.size(), 18) << state.toStdString();
            currentSum += f[8];
            earlierSum += f[17];
        }
        EXPECT_EQ(currentSum + earlierSum, all) << o.text.toStdString();
        EXPECT_EQ(currentSum, inCurrent) << o.text.toStdString();
        // 12, assumed in the year its attributes name, counts in the current one.
        EXPECT_EQ(rows[QStringLiteral("Asumida por la Gerencia")].value(8), assumedInCurrent);
    }
    const Outcome closing = run.run(request("C06R66", QStringLiteral("EstadoId = 1")));
    ASSERT_EQ(closing.messages, QStringList{Exported});
    EXPECT_EQ(rowsOf(closing.text).order,
              (QStringList{"En Proceso", "Regularizada", "Asumida por la Gerencia", "Anulada"}));
    EXPECT_TRUE(closing.text.contains(QStringLiteral("Parámetros Utilizados en el Reporte [ EstadoId = 1 ]")));
}

TEST(FiscalYearStatistics, FixtureEdgeCases)
{
    ReportRun run(statistics());
    const Outcome o = run.run(request("C06R65", QStringLiteral("EntidadId = 4")));
    ASSERT_EQ(o.messages, QStringList{Exported});
    const Rows rows = rowsOf(o.text);
    // Current: Operativas Baj Med Alt S/T, Sistemas Baj Med Alt S/T, TOTAL;
    // then the same for the earlier years.
    struct Case
    {
        const char *state;
        QList<qint64> figures;
    };
    const QList<Case> cases = {
        // 501, and 510 related to it; 509 unrated and 511 of type 4 nowhere.
        {"Pendiente", {2, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // 507 in its own year whatever its attributes hold; 502 earlier.
        {"En Proceso", {0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1}},
        // 504 by its attribute, 506 by its own year, 505's text leaves its own.
        {"Asumida por la Gerencia", {0, 1, 1, 2, 0, 0, 0, 0, 2, 1, 0, 0, 1, 0, 0, 0, 0, 1}},
        {"Anulada", {0, 0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Regularizada", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(rows[QString::fromUtf8(c.state)], c.figures) << c.state << "\n" << o.text.toStdString();
    // The filter is shown, never applied: entity 4's rows and the others alike.
    EXPECT_EQ(rowsOf(run.run(request("C06R65", QString())).text).byCaption, rows.byCaption);
    EXPECT_EQ(rowsOf(run.run(request("C06R66", QString())).text).order,
              (QStringList{"En Proceso", "Regularizada", "Asumida por la Gerencia", "Anulada"}));
}

// No fiscal year at all: the current one is 0, which no observation has;
// the report still prints, every figure 0.
TEST(FiscalYearStatistics, NoFiscalYears)
{
    QTemporaryDir dir;
    const QString db = dir.filePath(QStringLiteral("no-years.sqlite"));
    ASSERT_TRUE(QFile::copy(statistics(), db));
    {
        qputenv("QUOVANT_DB", QFile::encodeName(db));
        qv::data::KDProcedure proc;
        ASSERT_TRUE(proc.execute(QStringLiteral("QVI"), QStringLiteral("Delete From EntidadesEjercicios"), {}, 1));
    }
    ReportRun run(db);
    const Outcome o = run.run(request("C06R65", QString()));
    ASSERT_EQ(o.messages, QStringList{Exported});
    const Rows rows = rowsOf(o.text);
    EXPECT_EQ(rows.order.size(), 8);
    for (const QString &state : rows.order)
        EXPECT_EQ(rows[state], QList<qint64>(18, 0)) << state.toStdString();
}

// "Stock Actual" from a procedure that leaves out a feasibility and adds
// one outside 0 to 3: the missing row reads 0, not the design's "9,999";
// the unknown one counts in the totals only.
TEST(MovementStatistics, StockTableFromPartialRows)
{
    QTemporaryDir dir;
    QString columns;
    for (const char *kind : {"01", "02", "03", "99"})
        for (int g = 0; g < 4; ++g)
            columns += QStringLiteral(" , %2 As T%1R0%3").arg(QLatin1String(kind)).arg(qstrcmp(kind, "99") == 0 ? g + 1 : 0).arg(g);
    const QString procedures = dir.filePath(QStringLiteral("procedures.sql"));
    {
        QFile f(procedures);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("-- @procedure V_Informe0662(EntidadId, FechaDesde, FechaHasta)\n"
                               "Select 0 As FResolucionId , 'N/A' As FResolucion%1 Union All "
                               "Select 1 , 'Difícil'%1 Union All Select 3 , 'Fácil'%1 Union All Select 7 , 'Otra'%1;\n")
                    .arg(columns)
                    .toUtf8());
    }
    const ReportRun::HostOutcome o = ReportRun::host(
        {QStringLiteral("C06R62"), QStringLiteral("--filter"), periodFilter("1", "2009-01-01", "2009-12-31"),
         QStringLiteral("--format"), QStringLiteral("txt"), QStringLiteral("--db"), ReportRun::demoDatabase(),
         QStringLiteral("--out"), dir.path()},
        {{QStringLiteral("QUOVANT_PROCEDURES"), procedures}});
    ASSERT_TRUE(o.said.contains(Exported)) << o.said.toStdString();
    QFile out(dir.filePath(QStringLiteral("RC06R62.txt")));
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(out.readAll());
    EXPECT_FALSE(text.contains(QStringLiteral("9,999"))) << text.toStdString();
    const Rows rows = rowsOf(text);
    // Each present feasibility: 1, 2, 3, 4 and their sum 10.
    const QList<qint64> present{1, 2, 3, 4, 10};
    EXPECT_EQ(rows.later.value(QStringLiteral("N/A")), present);
    EXPECT_EQ(rows.later.value(QStringLiteral("Difícil")), present);
    // No detail row for it: its only line is the table's.
    EXPECT_FALSE(rows.later.contains(QStringLiteral("Medio")));
    EXPECT_EQ(rows[QStringLiteral("Medio")], (QList<qint64>{0, 0, 0, 0, 0})) << text.toStdString();
    EXPECT_EQ(rows.later.value(QStringLiteral("Fácil")), present);
    // Four rows in the totals, the one outside 0 to 3 among them.
    EXPECT_EQ(rows.later.value(QStringLiteral("Total")), (QList<qint64>{4, 8, 12, 16, 40}));
    EXPECT_TRUE(rows.byCaption.contains(QStringLiteral("Otra")));
}

// A date the procedure cannot convert fails its call: the person reads the
// no-data message, the host exits 5 with the database's reason, and no file
// is written.
TEST(MovementStatistics, AProcedureThatFailsIsAFailedQuery)
{
    QTemporaryDir dir;
    const ReportRun::HostOutcome o = ReportRun::host(
        {QStringLiteral("C06R62"), QStringLiteral("--filter"), periodFilter("1", "2009-13-45", "2009-12-31"),
         QStringLiteral("--format"), QStringLiteral("pdf"), QStringLiteral("--db"), ReportRun::demoDatabase(),
         QStringLiteral("--out"), dir.path()});
    EXPECT_EQ(o.exitCode, 5) << o.said.toStdString();
    EXPECT_TRUE(o.said.contains(QStringLiteral("Conversion failed"))) << o.said.toStdString();
    EXPECT_TRUE(o.said.contains(QStringLiteral("No Hay Información para el Reporte Seleccionado"))) << o.said.toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

// The period's stock, new and closed observations from the procedure, and
// "Stock Actual" from its closing stock.
TEST(MovementStatistics, DemoDatabase)
{
    const QString demo = ReportRun::demoDatabase();
    ReportRun run(demo);
    const QString filter = periodFilter("1", "2009-01-01", "2009-12-31");
    const Outcome o = run.run(request("C06R62", filter));
    ASSERT_EQ(o.messages, QStringList{Exported});
    EXPECT_EQ(o.written, QStringLiteral("RC06R62.txt"));
    for (const char *phrase : {"Estadística de Seguimiento - Detalle de Stock, Altas y Bajas",
                               "Parámetros Utilizados en el Reporte [ Entidad = 1 | Fecha de Observaciones Desde = "
                               "20090101 - Hasta = 20091231 ]",
                               "Stock Actual", "Riesgo  Alto", "Riesgo  Bajo", "Factibilidad de Resolución",
                               "[RC06R62] - "})
        EXPECT_TRUE(o.text.contains(QString::fromUtf8(phrase))) << phrase << "\n" << o.text.toStdString();
    const Rows rows = rowsOf(o.text);
    const Stock byDay = stockByDay(demo, 1, QDate(2009, 1, 1), QDate(2009, 12, 31));
    expectMovements(rows, byDay, o.text.toStdString());
    const qint64 open = byDay.closing.size();
    ASSERT_GT(open, 0);
    const QList<qint64> stockTotal = rows.later.value(QStringLiteral("Total"));
    ASSERT_EQ(stockTotal.size(), 5) << o.text.toStdString();
    EXPECT_EQ(stockTotal[4], open);
    EXPECT_EQ(stockTotal[4], sumAt(stockTotal, {0, 1, 2, 3}));
    // Each feasibility's table row repeats its detail row's closing stock.
    for (const char *feasibility : {"N/A", "Difícil", "Medio", "Fácil"}) {
        const QString f = QString::fromUtf8(feasibility);
        const QList<qint64> detail = rows[f];
        const QList<qint64> stock = rows.later.value(f);
        ASSERT_EQ(detail.size(), 16) << feasibility;
        ASSERT_EQ(stock.size(), 5) << feasibility;
        EXPECT_EQ(stock.mid(0, 4), (QList<qint64>{detail[3], detail[7], detail[11], detail[15]})) << feasibility;
        EXPECT_EQ(stock[4], sumAt(stock, {0, 1, 2, 3})) << feasibility;
    }
    // The detail's total row sums its columns; its closing stock is the table's.
    const QList<qint64> total = rows[QStringLiteral("Total")];
    ASSERT_EQ(total.size(), 16);
    EXPECT_EQ((QList<qint64>{total[3], total[7], total[11], total[15]}), stockTotal.mid(0, 4));

    // No entity (no filter, or an empty one), or a period that ends before
    // it starts, and no figures: the no-data path.
    for (const QString &f : {QString(), QStringLiteral("EntidadId = ''"), periodFilter("1", "2009-12-31", "2009-01-01")}) {
        const Outcome none = run.run(request("C06R62", f));
        EXPECT_EQ(none.messages, QStringList{NoData}) << f.toStdString();
        EXPECT_TRUE(none.file.isEmpty());
    }
}

// Observations created, closed, cancelled, assumed, reopened, related and
// made main again, moved to another risk, with and without later snapshots
// (fixture movements.sql), over periods cut through those days.
TEST(MovementStatistics, StockMovesByStateAsWorkedOutDayByDay)
{
    ReportRun run(movements());
    auto movementsOf = [&](const QDate &from, const QDate &to) {
        const Outcome o = run.run(request("C06R62", periodFilter("7", from.toString(Qt::ISODate).toLatin1().constData(),
                                                                 to.toString(Qt::ISODate).toLatin1().constData())));
        EXPECT_EQ(o.messages, QStringList{Exported});
        return o.text;
    };
    const std::pair<QDate, QDate> periods[] = {{QDate(2010, 3, 1), QDate(2010, 3, 31)},
                                               {QDate(2010, 3, 12), QDate(2010, 3, 12)},
                                               {QDate(2010, 3, 15), QDate(2010, 4, 10)},
                                               {QDate(2009, 1, 1), QDate(2010, 12, 31)}};
    for (const auto &[from, to] : periods) {
        SCOPED_TRACE(from.toString(Qt::ISODate).toStdString() + " " + to.toString(Qt::ISODate).toStdString());
        const QString text = movementsOf(from, to);
        expectMovements(rowsOf(text), stockByDay(movements(), 7, from, to), text.toStdString());
    }
    // March by hand. N/A, risk 1: 704 leaves when assumed and comes back when
    // reopened, 709 leaves for risk 2; risk 3: 718, answered on the first day;
    // risk 0: 717, created on the last day at 18:30. The deleted 716, the
    // related 705 after the 15th and the closed 707, whose closing comes in
    // April, count as they stand each day.
    const QString text = movementsOf(QDate(2010, 3, 1), QDate(2010, 3, 31));
    const Rows march = rowsOf(text);
    EXPECT_EQ(march[QStringLiteral("N/A")], (QList<qint64>{0, 1, 0, 1, 2, 1, 2, 1, 0, 1, 0, 1, 1, 0, 1, 0})) << text.toStdString();
    EXPECT_EQ(march[QStringLiteral("Total")], (QList<qint64>{0, 1, 0, 1, 5, 1, 2, 4, 2, 3, 2, 3, 1, 2, 2, 1}))
        << text.toStdString();
    EXPECT_EQ(march.later.value(QStringLiteral("Total")).value(4), 9);
}

// At the end of October 2009 the stock leaves out 12 (assumed) and 28
// (cancelled), though neither has a real correction date.
TEST(MovementStatistics, AssumedAndCancelledAreOutOfTheStock)
{
    const QString demo = ReportRun::demoDatabase();
    EXPECT_EQ(count(demo, QStringLiteral("Select Count(*) From ObservacionesSeguimiento Where ObservacionSeguimientoId In "
                                         "( 12 , 28 ) And EntidadId = 1 And ObservacionRelacionId = 0 And RiesgoId Between 0 "
                                         "And 3 And Year(CorreccionReal) < 2000 And FechaAlta < '2009-10-31'")),
              2);
    ReportRun run(demo);
    const Outcome o = run.run(request("C06R62", periodFilter("1", "2009-01-01", "2009-10-31")));
    ASSERT_EQ(o.messages, QStringList{Exported});
    const Stock byDay = stockByDay(demo, 1, QDate(2009, 1, 1), QDate(2009, 10, 31));
    expectMovements(rowsOf(o.text), byDay, o.text.toStdString());
    EXPECT_FALSE(byDay.closing.contains(12));
    EXPECT_FALSE(byDay.closing.contains(28));
    EXPECT_EQ(rowsOf(o.text).later.value(QStringLiteral("Total")).value(4), byDay.closing.size()) << o.text.toStdString();
}

// Detail rows stand at the band's designed height, whatever the shading
// behind the closing-stock columns measures.
TEST(MovementStatistics, DetailRowsKeepTheirHeight)
{
    ReportRun run(ReportRun::demoDatabase());
    const Outcome o = run.run(request("C06R62", periodFilter("1", "2009-01-01", "2009-12-31"), 2));
    ASSERT_EQ(o.messages, QStringList{Exported});
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), o.file, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    QList<double> tops;
    for (const char *caption : {"N/A", "Difícil", "Medio", "Fácil"}) {
        // The first word with the caption at the left margin is the detail's.
        const QRegularExpression re(QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\"[^>]*>%1</word>")
                                        .arg(QRegularExpression::escape(QString::fromUtf8(caption))));
        auto it = re.globalMatch(html);
        double top = -1;
        while (it.hasNext()) {
            const auto m = it.next();
            if (m.captured(1).toDouble() < 60) {
                top = m.captured(2).toDouble();
                break;
            }
        }
        ASSERT_GT(top, 0) << caption << "\n" << html.toStdString();
        tops << top;
    }
    for (int i = 1; i < tops.size(); ++i)
        EXPECT_NEAR(tops[i] - tops[i - 1], 375 / 20.0, 0.05) << i;
}

// Overdue ages against the database's date, here the test clock.
TEST(OverdueAgeStatistics, DemoDatabase)
{
    const QString demo = ReportRun::demoDatabase();
    const ClockAt clock("2009-06-15T00:00:00");
    ReportRun run(demo);
    const Outcome o = run.run(request("C06R63", ageFilter("1", "2009-06-15")));
    ASSERT_EQ(o.messages, QStringList{Exported});
    const Rows rows = rowsOf(o.text);
    QStringList expectedRows;
    for (const char *f : {"N/A", "Difícil", "Medio", "Fácil"})
        for (const char *band : {"Menos de 30 Dias", "De 30 a 120 Dias", "Mas de 120 Dias"})
            expectedRows << QString::fromUtf8(f) + QStringLiteral(" - ") + QLatin1String(band);
    EXPECT_EQ(rows.order, expectedRows + QStringList{QStringLiteral("Total")}) << o.text.toStdString();
    for (const char *phrase : {"Estadística de Seguimiento - Antigüedad de Observaciones Vencidas",
                               "Detalle de Situación/Antigüedad de Observaciones Vencidas",
                               "Parámetros Utilizados en el Reporte [ Entidad = 1 | Fecha de Observaciones = 2009-06-15 ]",
                               "AC  SU  TI  Total", "Hoja"})
        EXPECT_TRUE(o.text.contains(QString::fromUtf8(phrase))) << phrase << "\n" << o.text.toStdString();
    const QList<qint64> total = rows[QStringLiteral("Total")];
    ASSERT_EQ(total.size(), 16);
    for (int risk = 0; risk < 4; ++risk)
        EXPECT_EQ(total[risk * 4 + 3], sumAt(total, {risk * 4, risk * 4 + 1, risk * 4 + 2}));
    const qint64 overdue = count(demo, QStringLiteral(
        "Select Count(*) From ObservacionesSeguimiento Where EntidadId = 1 And ObservacionRelacionId = 0 And EstadoId In "
        "( 1 , 2 ) And RiesgoId Between 0 And 3 And FResolucionId Between 0 And 3 And CorreccionEstimada <= "
        "'2009-05-16' And ( CicloId = 780 Or ( SucursalId Is Not Null And CicloId Is Not Null ) )"));
    ASSERT_GT(overdue, 0);
    EXPECT_EQ(sumAt(total, {3, 7, 11, 15}), overdue) << o.text.toStdString();
    // Observations 1 and 13, due at the end of April and February.
    EXPECT_GE(rows[QStringLiteral("Medio - De 30 a 120 Dias")].value(5), 2);

    for (const QString &f : {QString(), QStringLiteral("EntidadId = ")}) {
        const Outcome none = run.run(request("C06R63", f));
        EXPECT_EQ(none.messages, QStringList{NoData}) << f.toStdString();
        EXPECT_TRUE(none.file.isEmpty());
    }
}

TEST(OverdueAgeStatistics, FixtureEdgeCases)
{
    ReportRun run(statistics());
    // AC SU TI Total for risks 0 to 3 (Sin Calificar, Alto, Medio, Bajo).
    struct Cell
    {
        const char *row;
        int column;
        qint64 value;
    };
    struct Case
    {
        const char *now;
        QList<Cell> cells; // every other cell is 0
    };
    const QList<Case> cases = {
        // 602, due 1 January, counts from 31 January: one month boundary by
        // 5 February, though 35 days have passed. 601 is not due yet.
        {"2010-02-05T00:00:00",
         {{"Difícil - Menos de 30 Dias", 8, 1}, {"Difícil - Menos de 30 Dias", 11, 1},
          // 603 and 605 (cycle 780, central or no branch), 604 (branch 810).
          {"Fácil - Mas de 120 Dias", 14, 2}, {"Fácil - Mas de 120 Dias", 15, 2},
          {"N/A - Mas de 120 Dias", 1, 1}, {"N/A - Mas de 120 Dias", 3, 1}}},
        // 29 days after 601's date: still not counted.
        {"2010-03-01T00:00:00",
         {{"Difícil - De 30 a 120 Dias", 8, 1}, {"Difícil - De 30 a 120 Dias", 11, 1},
          {"Fácil - Mas de 120 Dias", 14, 2}, {"Fácil - Mas de 120 Dias", 15, 2},
          {"N/A - Mas de 120 Dias", 1, 1}, {"N/A - Mas de 120 Dias", 3, 1}}},
        // 30 days after: two month boundaries, a branch, high risk.
        {"2010-03-02T00:00:00",
         {{"Medio - De 30 a 120 Dias", 5, 1}, {"Medio - De 30 a 120 Dias", 7, 1},
          {"Difícil - De 30 a 120 Dias", 8, 1}, {"Difícil - De 30 a 120 Dias", 11, 1},
          {"Fácil - Mas de 120 Dias", 14, 2}, {"Fácil - Mas de 120 Dias", 15, 2},
          {"N/A - Mas de 120 Dias", 1, 1}, {"N/A - Mas de 120 Dias", 3, 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.now);
        const ClockAt clock(c.now);
        // The date clause shows on the parameter line only.
        const Outcome o = run.run(request("C06R63", ageFilter("5", "2001-01-01")));
        ASSERT_EQ(o.messages, QStringList{Exported});
        EXPECT_TRUE(o.text.contains(QStringLiteral("[ Entidad = 5 | Fecha de Observaciones = 2001-01-01 ]")));
        const Rows rows = rowsOf(o.text);
        QHash<QString, QList<qint64>> expected;
        for (const QString &caption : rows.order)
            expected.insert(caption, QList<qint64>(16, 0));
        for (const Cell &cell : c.cells) {
            expected[QString::fromUtf8(cell.row)][cell.column] = cell.value;
            expected[QStringLiteral("Total")][cell.column] += cell.value;
        }
        EXPECT_EQ(rows.order.size(), 13);
        for (const QString &caption : rows.order)
            EXPECT_EQ(rows[caption], expected.value(caption)) << caption.toStdString() << "\n" << o.text.toStdString();
    }
    // An entity without overdue observations: twelve rows of zeros.
    const Outcome none = run.run(request("C06R63", ageFilter("4", "2010-01-01")));
    ASSERT_EQ(none.messages, QStringList{Exported});
    const Rows zeros = rowsOf(none.text);
    EXPECT_EQ(zeros.order.size(), 13);
    for (const QString &caption : zeros.order)
        EXPECT_EQ(zeros[caption], QList<qint64>(16, 0)) << caption.toStdString();
}

// Every statistic in every export format writes its own file.
TEST(Statistics, EveryFormat)
{
    const ClockAt clock("2009-06-15T00:00:00");
    ReportRun run(ReportRun::demoDatabase());
    struct Code
    {
        const char *code;
        QString filter;
    };
    const QList<Code> codes = {{"C06R61", QString()},
                               {"C06R62", periodFilter("1", "2009-01-01", "2009-12-31")},
                               {"C06R63", ageFilter("1", "2009-06-15")},
                               {"C06R65", QString()},
                               {"C06R66", QString()}};
    const QList<std::pair<int, const char *>> formats = {{0, "txt"}, {2, "pdf"}, {3, "rtf"},
                                                          {4, "xls"}, {5, "doc"}, {6, "htm"}};
    for (const Code &c : codes)
        for (const auto &[format, extension] : formats) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(c.code), QLatin1String(extension)).toStdString());
            const Outcome o = run.run(request(c.code, c.filter, format));
            EXPECT_EQ(o.messages, QStringList{Exported});
            ASSERT_FALSE(o.file.isEmpty());
            EXPECT_TRUE(o.written.startsWith(QStringLiteral("R%1.").arg(QLatin1String(c.code)))) << o.written.toStdString();
            if (format == 0 || format == 2 || format == 6)
                EXPECT_TRUE(flat(o.text).contains(QStringLiteral("Estadística de Seguimiento"))) << o.text.toStdString();
            // Pages a reader can read: no word over another, no rule through one.
            if (format == 2) {
                const auto pages = qv::report::testing::readPdfPages(o.file);
                ASSERT_EQ(pages.size(), 1);
                EXPECT_GT(pages.first().words.size(), 100);
                EXPECT_EQ(qv::report::testing::pageFaults(pages), QStringList());
            }
        }
}
