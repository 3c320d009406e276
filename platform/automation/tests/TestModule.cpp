// A tiny module with one class, loaded at run time by the registry tests.
#include "automation/ClassRegistry.h"

namespace {

class CThing : public qv::Object
{
public:
    CThing()
    {
        addProperty(QStringLiteral("Name"), [this] { return qv::Variant(m_name); },
                    [this](const qv::Variant &v) { m_name = v.toString(); });
        addMethod(QStringLiteral("Greet"), [this](qv::VariantList &args) {
            const QString who = args.value(0).toText();
            if (!args.isEmpty())
                args[0] = QStringLiteral("greeted"); // written back, as a ByRef argument
            return qv::Variant(QStringLiteral("Hola %1, soy %2").arg(who, m_name));
        });
    }
    QString className() const override { return QStringLiteral("QvTestModule.CThing"); }

private:
    QString m_name;
};

} // namespace

QV_REGISTER_CLASS("QvTestModule.CThing", CThing)
