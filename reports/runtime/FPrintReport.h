// FPrintReport: the window that shows a saved page document (the file of
// export format 1) in the report viewer (the preview window's: pages, zoom
// and print), 60 % x 40 % of the screen's available area, centred over the
// window of its parent (on the screen when it has none), and modal until the
// user closes it. The follow-up module's build passes over every failure.
#pragma once
#include "runtime/ModuleBuild.h"

#include <QDialog>

namespace QvInformes {

class FPrintReport : public QDialog
{
    Q_OBJECT
public:
    explicit FPrintReport(ModuleBuild build = ModuleBuild::Informes, QWidget *parent = nullptr);
    ~FPrintReport() override;

    // Shows the document at `FileSource` under `ReportName`; returns when the
    // window is closed. The reports module's build raises when the document
    // cannot be loaded, before anything is shown.
    void ReportPrint(const QString &ReportName, const QString &FileSource);

    // The viewer (arvPrevisiones; RqvtNET in the follow-up module), and the
    // number of pages it holds.
    QWidget *viewer() const { return m_viewer; }
    int pageCount() const { return m_pageCount; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadDocument(const QString &fileName);
    // Sizes the window to its screen and centres it over its parent's
    // window, kept whole on the screen.
    void place();
    ModuleBuild m_build;
    QWidget *m_viewer = nullptr;
    int m_pageCount = 0;
};

} // namespace QvInformes
