// The four observation searches: a query handed to the search dialog, and
// the chosen observation loaded, or the screen cleared when none was chosen.
#include "register/FObservacionesABM.h"

#include "register/RegisterQueries.h"
#include "runtime/FSearch.h"
#include "runtime/QvSeguimientoLog.h"
#include "ui/BusyPointer.h"
#include "widgets/ComboBox.h"

namespace QvSeguimiento {

namespace Q = RegisterQueries;

namespace {

// `query` nullopt (an entity whose id is no number) hands the dialog no
// query: it finds nothing and says so.
bool RunSearch(FObservacionesABM &form, const std::optional<QString> &query)
{
    try {
        FSearch search(&form);
        search.mSentence = query.value_or(QString());
        search.mFieldName = QStringLiteral("ObservacionSeguimientoId");
        search.mFieldValue = 0;
        search.ShowForm();
        qv::ui::BusyScope busy;
        form.mSearchResult = search.oReturn;
        const bool chosen = !form.mSearchResult.isNull() && !form.mSearchResult.isEmpty()
                            && !form.mSearchResult.toText().isEmpty();
        if (chosen)
            form.LoadObservacion(form.mSearchResult.toDouble());
        else
            form.ClearScreen();
        return true;
    } catch (const std::exception &e) {
        qCInfo(lcQvSeguimiento) << "observation search:" << e.what();
    }
    return false;
}

} // namespace

bool FObservacionesABM::SearchObservacionesRaiz()
{
    return RunSearch(*this, Q::SearchObservacionesRaiz(mSearchBase, cboEntidadId->currentText()));
}

bool FObservacionesABM::SearchObservaciones()
{
    return RunSearch(*this, Q::SearchObservaciones(mSearchBase, cboEntidadId->currentText()));
}

bool FObservacionesABM::SearchByNumero(const QString &text)
{
    return RunSearch(*this, Q::SearchByNumero(mSearchBase, text, cboEntidadId->currentText()));
}

bool FObservacionesABM::SearchByNombre(const QString &text)
{
    return RunSearch(*this, Q::SearchByNombre(mSearchBase, text, cboEntidadId->currentText()));
}

} // namespace QvSeguimiento
