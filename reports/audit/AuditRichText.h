// Texts the internal-audit reports hand to their rich-edit controls: a
// stored RTF document as it is, plain text wrapped under the fixed header B.
#pragma once
#include "automation/Variant.h"

#include <QString>

namespace QvInformes::audit {

// "{\rtf1" anywhere marks a stored RTF document.
bool isRtfDocument(const QString &text);

// Plain text escaped and wrapped under header B; an RTF document unchanged.
QString richTextOf(const qv::Variant &value);

// The considerations report's action plan: its plain text, or
// "Sin Comentarios" when it is empty or missing, wrapped under header B.
QString actionPlanRichText(const qv::Variant &plan);

} // namespace QvInformes::audit
