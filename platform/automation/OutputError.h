// An output that could not be completed: a report's page file, a printer,
// an export's file. An automation error as any other (75 for a file, 482
// for a printer; the description names the file or printer for the log),
// which also carries the cause for the person at the program, in Spanish,
// so that whoever shows the outcome can say why.
#pragma once
#include "automation/AutomationError.h"

namespace qv {

class OutputError : public AutomationError
{
public:
    enum Number : int { FileAccess = 75, Printer = 482 };

    // `cause` empty: the person has been told why already (by the layer
    // that found it), or no cause is known.
    OutputError(int number, QString source, QString description, QString cause);
    ~OutputError() override;

    QString cause() const { return m_cause; }
    // What failed, in Spanish, for the details of a box that tells the
    // failure (the file or printer and why), also when the cause was told
    // already; empty when nothing is known beyond the cause.
    QString detail() const { return m_detail; }
    void setDetail(const QString &detail) { m_detail = detail; }

private:
    QString m_cause;
    QString m_detail;
};

} // namespace qv
