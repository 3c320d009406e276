// The preview window: the pages of a run or of a saved page document, with
// page navigation, zoom and print. Loading this library makes Layout::Show
// open it and gives printing its dialog.
#pragma once
#include "report/Layout.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QScrollArea;

namespace qv::report {

class PageView;

class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    explicit PreviewWindow(PageDocumentPtr pages, QWidget *parent = nullptr);
    ~PreviewWindow() override;

    // Keeps the layout alive while the window is open.
    void keepLayout(LayoutPtr layout) { m_layout = std::move(layout); }

    int pageCount() const;
    int currentPage() const { return m_page; } // 0-based
    void setCurrentPage(int page);
    double zoom() const { return m_zoom; }     // 1.0 = actual size
    void setZoom(double zoom);
    // Prints through the print dialog (unattended: to a PDF file).
    bool print();
    PageView *pageView() const { return m_view; }

    // Runs the layout and shows it in a window of its own (non-modal).
    static void showLayout(LayoutPtr layout);
    // Opens a saved page document under `caption`; modal when asked.
    // Throws AutomationError when the document cannot be read.
    static void openDocument(const QString &caption, const QString &fileName, bool modal = true);

private:
    void updateControls();

    PageDocumentPtr m_pages;
    LayoutPtr m_layout;
    PageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
    int m_page = 0;
    double m_zoom = 1.0;
};

} // namespace qv::report
