// One page of the page model drawn at a zoom factor on a widget.
#pragma once
#include "report/PageDocument.h"

#include <QWidget>

namespace qv::report {

class PageView : public QWidget
{
    Q_OBJECT
public:
    explicit PageView(PageDocumentPtr pages, QWidget *parent = nullptr);
    // The pages drawn; none draws an empty sheet of no size.
    void setDocument(PageDocumentPtr pages);
    void setPage(int page);
    void setZoom(double zoom);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *) override;

private:
    double scale() const; // device pixels per twip
    PageDocumentPtr m_pages;
    int m_page = 0;
    double m_zoom = 1.0;
};

} // namespace qv::report
