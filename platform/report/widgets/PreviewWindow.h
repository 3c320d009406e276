// The preview window: the pages of a run or of a saved page document in the
// report viewer (page navigation, zoom and print). Loading this library makes
// Layout::Show open it and gives printing its dialog.
#pragma once
#include "report/Layout.h"

#include <QDialog>

namespace qv::report {

class PageViewer;

class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    explicit PreviewWindow(PageDocumentPtr pages, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    // Keeps the layout alive while the window is open; print jobs take its name.
    void keepLayout(LayoutPtr layout);
    PageViewer *viewer() const { return m_viewer; }

    // Runs the layout and shows it in a window of its own (non-modal).
    static void showLayout(LayoutPtr layout);
    // Opens a saved page document under `caption`; modal when asked.
    // Throws AutomationError when the document cannot be read.
    static void openDocument(const QString &caption, const QString &fileName, bool modal = true);

private:
    LayoutPtr m_layout;
    PageViewer *m_viewer = nullptr;
};

} // namespace qv::report
