// The report viewer: a toolbar (first, previous, page, next, last, zoom,
// print) over the scrolled pages of a page model. The preview window and
// the window of a saved page document (FPrintReport) both show their pages
// in it, so the two page, zoom and print alike.
#pragma once
#include "report/PageDocument.h"

#include <QWidget>

#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QScrollArea;
class QToolBar;

namespace qv::report {

class PageView;

class PageViewer : public QWidget
{
    Q_OBJECT
public:
    explicit PageViewer(QWidget *parent = nullptr);
    ~PageViewer() override;

    // The pages shown (none: an empty viewer) and the name a print job takes.
    void setDocument(PageDocumentPtr pages, const QString &jobName);
    PageDocumentPtr document() const { return m_pages; }

    int pageCount() const;
    int currentPage() const { return m_page; } // 0-based
    void setCurrentPage(int page);
    double zoom() const { return m_zoom; }     // 1.0 = actual size
    void setZoom(double zoom);
    // The next zoom step up or down from the present one.
    void zoomIn();
    void zoomOut();
    // Prints through the print dialog; false when it was cancelled or the
    // print failed (the user is told why).
    bool print();

    PageView *pageView() const { return m_view; }
    QToolBar *toolBar() const { return m_bar; }

private:
    void updateControls();
    QAction *addButton(const QString &text, const QString &tip, const char *name, const QKeySequence &key,
                       const std::function<void()> &act);

    PageDocumentPtr m_pages;
    QString m_jobName;
    QToolBar *m_bar = nullptr;
    PageView *m_view = nullptr;
    QScrollArea *m_scroll = nullptr;
    QLabel *m_pageLabel = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QAction *m_print = nullptr;
    int m_page = 0;
    double m_zoom = 1.0;
};

} // namespace qv::report
