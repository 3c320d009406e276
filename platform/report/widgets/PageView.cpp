// Page drawing on screen: paper, shadow-free white sheet, items scaled.
#include "report/widgets/PageView.h"

#include "report/PagePainter.h"

#include <QPainter>

namespace qv::report {

// Draws one page of a shared page model, scaled from twips to widget pixels. The setters store the
// document, page or zoom and schedule a repaint; those that can change the sheet's size also
// resize the widget through sizeHint().
PageView::PageView(PageDocumentPtr pages, QWidget *parent) : QWidget(parent), m_pages(std::move(pages))
{
    setAutoFillBackground(false);
    resize(sizeHint());
}

void PageView::setDocument(PageDocumentPtr pages)
{
    m_pages = std::move(pages);
    m_page = 0;
    resize(sizeHint());
    updateGeometry();
    update();
}

void PageView::setPage(int page)
{
    m_page = page;
    update();
}

void PageView::setZoom(double zoom)
{
    m_zoom = zoom;
    resize(sizeHint());
    updateGeometry();
    update();
}

double PageView::scale() const
{
    // An inch is 1440 twips, so at 96 dpi and zoom 1.0 a pixel covers 15 twips.
    return m_zoom * logicalDpiX() / 1440.0;
}

QSize PageView::sizeHint() const
{
    if (!m_pages)
        return QSize(0, 0);
    return QSize(int(m_pages->paperWidth * scale()) + 1, int(m_pages->paperHeight * scale()) + 1);
}

void PageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.fillRect(rect(), Qt::white);
    // setPage() stores its index unchecked, so one out of range ends here and leaves a blank white
    // sheet.
    if (!m_pages || m_page < 0 || m_page >= m_pages->pages.size())
        return;
    p.scale(scale(), scale());
    paintPage(p, m_pages->pages[m_page]);
}

} // namespace qv::report
