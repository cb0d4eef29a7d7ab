#include "FeelingExchange.h"

#include "MacOS/exchange/archive/ArchiveFormats.h"

#include "Core/model/Day.h"
#include "Core/model/FeelingElement.h"

namespace {

inline const QString feelingNodeName = QStringLiteral("Feeling");
inline const QString valueAttribute = QStringLiteral("value");

} // namespace

bool FeelingExporter::exportElement(Element* element, xml::Element node, QList<ExporterFile>&, foundation::Error*)
{
    // A node without its value would not import again.
    auto* feeling = dynamic_cast<FeelingElement*>(element);
    if (feeling && feeling->value())
        node.appendChild(feelingNodeName).setAttribute(valueAttribute, ArchiveFormats::stringFromInteger(*feeling->value()));
    return true;
}

bool FeelingNewImporter::importElement(const xml::Element& node, Day* day, const ImporterFiles&, foundation::Error* error)
{
    const QList<xml::Element> feelings = node.children(feelingNodeName);
    if (feelings.isEmpty())
        return true;
    FeelingElement* element = day->feelingElement();
    for (const xml::Element& feeling : feelings) {
        const std::optional<QString> value = feeling.attribute(valueAttribute);
        if (!value)
            return failWith(error, QStringLiteral("Missing attribute 'value'"));
        element->setValue(qint64(ArchiveFormats::lenientIntegerValue(*value)));
    }
    return true;
}
