// Stream form of the page model's styles, shared by the page document file
// and the run's page file.
#pragma once
#include "report/PageDocument.h"

#include <QDataStream>

namespace qv::report {

// The five fields go out bare, with no count or tag between them, so the reader below has to take
// them in the same order and with the same types.
inline QDataStream &operator<<(QDataStream &s, const FontSpec &f)
{
    return s << f.name << f.size << f.bold << f.italic << f.underline;
}
inline QDataStream &operator>>(QDataStream &s, FontSpec &f)
{
    return s >> f.name >> f.size >> f.bold >> f.italic >> f.underline;
}
// The int fields are cast to qint32, which fixes their width in the stream whatever the size of
// int.
inline QDataStream &operator<<(QDataStream &s, const ItemStyle &st)
{
    s << st.font << st.foreColor << st.backColor << qint32(st.backStyle) << qint32(st.alignment)
      << qint32(st.verticalAlignment);
    for (int b : st.borderStyle)
        s << qint32(b);
    return s << st.borderColor << st.wordWrap << qint32(st.lineWeight) << st.lineColor
             << qint32(st.lineStyle) << qint32(st.shape) << qint32(st.pictureAlignment);
}
inline QDataStream &operator>>(QDataStream &s, ItemStyle &st)
{
    qint32 bs, al, va, lw, ls, sh, pa;
    s >> st.font >> st.foreColor >> st.backColor >> bs >> al >> va;
    // No count is stored for the borders: both loops run over the member's own length, so another
    // number of borders would shift every field read after them.
    for (int &b : st.borderStyle) {
        qint32 v;
        s >> v;
        b = v;
    }
    s >> st.borderColor >> st.wordWrap >> lw >> st.lineColor >> ls >> sh >> pa;
    st.backStyle = bs; st.alignment = al; st.verticalAlignment = va;
    st.lineWeight = lw; st.lineStyle = ls; st.shape = sh; st.pictureAlignment = pa;
    return s;
}

} // namespace qv::report
