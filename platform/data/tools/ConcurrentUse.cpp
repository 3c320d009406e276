// One side of the suite's concurrent use of a database file, as a process of
// its own: the follow-up screens writing observations, or the reports
// reading them, through the data-access component.
//   qvdb-load write DB FIRST COUNT   inserts observations FIRST .. FIRST+COUNT-1
//   qvdb-load read DB STOPFILE       runs report queries until STOPFILE exists
// Prints one line per failed call (its ErrDescription) and, at the end,
// "ok N" or "failed N"; exits 1 when any call failed.
#include "data/KDProcedure.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

using namespace qv::data;

namespace {

// What the statistics reports read: counts by state over the follow-up rows
// and their text attributes.
const char *const kReads[] = {
    "Select A.EstadoId , A.Estado , Coalesce(B.N,0) As N From TipoEstadosSeguimiento A Left Join ( Select EstadoId , Count(*) As N From "
    "( Select Coalesce(B.Atributo001,A.EjercicioId) As EjercicioId , A.EstadoId From ObservacionesSeguimiento A Left Join "
    "ObservacionesSeguimientoAtributos B On A.ObservacionSeguimientoId = B.ObservacionSeguimientoId ) A Group By EstadoId ) B On A.EstadoId = B.EstadoId",
    "Select Count(*) As N , Max(ObservacionSeguimientoId) As M From ObservacionesSeguimiento Where ObservacionRelacionId = 0",
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QTextStream out(stdout);
    const char *usage = "uso: qvdb-load write DB PRIMERO CANTIDAD | read DB ARCHIVO_FIN";
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        out << usage << Qt::endl;
        return 0;
    }
    if (args.size() < 3) {
        QTextStream(stderr) << usage << Qt::endl;
        return 2;
    }
    qputenv("QUOVANT_DB", args[1].toUtf8());
    KDProcedure db;
    int done = 0, failures = 0;
    if (args[0] == QLatin1String("write") && args.size() == 4) {
        const qint64 first = args[2].toLongLong(), count = args[3].toLongLong();
        for (qint64 id = first; id < first + count; ++id) {
            const qv::VariantList values{qv::Variant(id), qv::Variant(QStringLiteral("Observación de carga %1").arg(id))};
            const bool ok = db.execute(QStringLiteral("QVS"),
                                       QStringLiteral("Insert Into ObservacionesSeguimiento (ObservacionSeguimientoId, Observacion, EstadoId, "
                                                      "ObservacionRelacionId, IsEnabled, FechaAlta, FechaModificacion) "
                                                      "Values (?, ?, 1, 0, 1, '2011-12-28', '1900-01-01')"),
                                       qv::Variant(values), KDProcedure::CommandText);
            if (ok) {
                ++done;
            } else {
                ++failures;
                out << "error: " << db.errDescription() << Qt::endl;
            }
        }
    } else if (args[0] == QLatin1String("read")) {
        while (!QFile::exists(args[2])) {
            for (const char *q : kReads) {
                db.getData(QStringLiteral("QVI"), QString::fromUtf8(q), qv::Variant(), KDProcedure::CommandText);
                if (db.lastCallFailed()) {
                    ++failures;
                    out << "error: " << db.errDescription() << Qt::endl;
                } else {
                    ++done;
                }
            }
        }
    } else {
        QTextStream(stderr) << "qvdb-load: orden desconocida \"" << args[0] << "\"" << Qt::endl;
        return 2;
    }
    out << (failures ? "failed " : "ok ") << (failures ? failures : done) << Qt::endl;
    return failures ? 1 : 0;
}
