// CRTFJustify: formats paragraphs of a rich-text document the caller owns:
// justifies a range of text or sets the tab stops of a range. It keeps no
// state between calls; positions are character offsets, tab stops twips.
#pragma once
#include "automation/Object.h"

class CRTFJustify : public qv::Object
{
public:
    CRTFJustify();
    QString className() const override { return QStringLiteral("QvInformes.CRTFJustify"); }

    // hwndr: the rich-text object (qv::richtext::RichTextObject).
    // intStart, intEnd: first and last position of the range (16-bit).
    // Left-aligned paragraphs of the range become justified.
    void Justify(const qv::Variant &hwndr, const qv::Variant &intStart, const qv::Variant &intEnd);

    // lngArrTabs: tab positions in twips, used from index 1; positions
    // beyond rwidth are passed over. The range runs from lngstart to
    // lngEnd + 4; lngEnd, when given, keeps the increased value.
    void SetTabs(const qv::Variant &hwndr, const qv::Variant &lngArrTabs,
                 const qv::Variant &rwidth, const qv::Variant &lngstart = qv::Variant(),
                 qv::Variant *lngEnd = nullptr);
};
