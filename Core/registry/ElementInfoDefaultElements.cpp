// The page layout: the ordered kinds of element that make up every day page.
#include "ElementInfo.h"

#include "Core/configuration/ElementConfigurationNode.h"

#include <QFile>
#include <QStringDecoder>

namespace {

const ClassLogger& layoutLogger()
{
    static const ClassLogger logger(QStringLiteral("ElementInfo"));
    return logger;
}

QVariantMap entryFor(const ElementInfo* info)
{
    return {{ElementInfo::elementIdKey, info->id()}};
}

QString elementIdOf(const QVariant& entry)
{
    return entry.toMap().value(ElementInfo::elementIdKey).toString();
}

void writeDefaultElements(const QVariantList& elements)
{
    ElementInfo::elementsConfiguration()->setValue(elements, ElementInfo::defaultElementsKey);
}

QString decodedText(const QByteArray& bytes)
{
    const std::optional<QStringConverter::Encoding> marked = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(marked.value_or(QStringConverter::Utf8));
    QString text = decoder.decode(bytes);
    if (decoder.hasError() && !marked)
        text = QString::fromLatin1(bytes);
    return text;
}

} // namespace

ConfigurationNode* ElementInfo::elementsConfiguration()
{
    // Lives as long as the process.
    static ConfigurationNode* const node = new ConfigurationNode(elementsConfigurationKey);
    return node;
}

QVariantList ElementInfo::defaultElements()
{
    const QVariant stored = elementsConfiguration()->value(defaultElementsKey);
    if (stored.isValid() && stored.metaType().id() != QMetaType::QVariantList) {
        layoutLogger().error(QStringLiteral("the page layout is not a list: %@"), stored);
        return {};
    }
    return stored.toList();
}

bool ElementInfo::defaultElementsConfigured()
{
    return elementsConfiguration()->containsValueForKey(defaultElementsKey);
}

QVariantList ElementInfo::defaultElementsFromText(const QString& text)
{
    QVariantList elements;
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Lines that end in a carriage return come from files written elsewhere.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const ElementInfo* info = elementInfoForElementId(line);
        if (!info) {
            layoutLogger().log(QStringLiteral("unknown element id '%@'"), line);
            continue;
        }
        elements.append(entryFor(info));
    }
    return elements;
}

void ElementInfo::resetDefaultElements()
{
    QFile file(defaultElementsResource);
    if (!file.open(QIODevice::ReadOnly)) {
        layoutLogger().error(QStringLiteral("unable to read the default layout %@: %@"), defaultElementsResource, file.errorString());
        return;
    }
    writeDefaultElements(defaultElementsFromText(decodedText(file.readAll())));
}

void ElementInfo::deleteDefaultElements()
{
    elementsConfiguration()->setValue(QVariant(), defaultElementsKey);
}

bool ElementInfo::isDefaultElement(const ElementInfo* info)
{
    if (!info)
        return false;
    const QVariantList elements = defaultElements();
    return std::any_of(elements.cbegin(), elements.cend(), [info](const QVariant& entry) { return elementIdOf(entry) == info->id(); });
}

bool ElementInfo::addToDefaultElements(const ElementInfo* info, qint32* index)
{
    if (!info)
        return false;
    if (isDefaultElement(info)) {
        info->log(QStringLiteral("element '%@' is still a default element"), info->id());
        return false;
    }
    QVariantList elements = defaultElements();
    elements.append(entryFor(info));
    writeDefaultElements(elements);
    if (index)
        *index = qint32(elements.size() - 1);
    return true;
}

std::shared_ptr<ConfigurationNode> ElementInfo::configurationForDefaultElement(const QVariant& entry)
{
    if (!entry.isValid() || entry.metaType().id() != QMetaType::QVariantMap)
        return nullptr;
    const QVariantMap fields = entry.toMap();
    const QString guid = fields.value(guidKey).toString();
    if (!guid.isEmpty())
        return std::make_shared<ConfigurationNode>(elementNodeKeyPrefix + guid);
    if (!fields.contains(elementIdKey)) {
        layoutLogger().error(QStringLiteral("missing 'ElementID'"));
        return nullptr;
    }
    const QString id = fields.value(elementIdKey).toString();
    const ElementInfo* info = elementInfoForElementId(id);
    if (!info) {
        layoutLogger().error(QStringLiteral("unable to get the element info for id '%@'"), id);
        return nullptr;
    }
    // The kind's own node is shared: the caller holds it without owning it.
    return std::shared_ptr<ConfigurationNode>(std::shared_ptr<ConfigurationNode>(), info->configuration());
}
