// Texts that grow push down what the layout placed below them: before a
// section is laid out, every control under a grown rich-text or field moves
// down by that growth (twips), so a long objective or closing text never
// runs into the caption that follows it.
#pragma once
#include <QHash>
#include <QString>

namespace qv::report { class Layout; }

namespace QvInformes::audit {

class SectionFlow
{
public:
    // Records the designed tops of the section's controls on a fresh layout.
    SectionFlow(const qv::report::Layout &layout, const QString &section);

    // Places the section's controls for the texts they hold now.
    void place(qv::report::Layout &layout) const;

private:
    struct Designed
    {
        int top = 0, height = 0, y1 = 0, y2 = 0; // twips
    };
    QString m_section;
    QHash<QString, Designed> m_designed;
};

} // namespace QvInformes::audit
