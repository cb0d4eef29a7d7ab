#include "XmlDocument.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <limits>

namespace xml {

namespace {

const xmlChar* asXml(const QByteArray& utf8)
{
    return reinterpret_cast<const xmlChar*>(utf8.constData());
}

QString fromXml(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

bool isElementNamed(const xmlNode* node, const xmlChar* name)
{
    return node->type == XML_ELEMENT_NODE && !node->ns && xmlStrEqual(node->name, name);
}

// XML 1.0 has no way to write other characters, not even as references: a reader would
// refuse what a writer put down for them. (Unpaired surrogates become replacement characters
// on the way to UTF-8.)
bool isXmlCharacter(char16_t c)
{
    return c >= 0x20 ? c != 0xFFFE && c != 0xFFFF : c == 0x9 || c == 0xA || c == 0xD;
}

QByteArray writableText(const QString& text)
{
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return isXmlCharacter(c.unicode()); }))
        return text.toUtf8();
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        if (isXmlCharacter(c.unicode()))
            kept.append(c);
    }
    return kept.toUtf8();
}

bool refuse(QString* errorText, const QString& why)
{
    if (errorText)
        *errorText = why;
    return false;
}

QString lastParserError()
{
    const xmlError* last = xmlGetLastError();
    if (!last || !last->message)
        return QStringLiteral("the data are no XML document");
    return QStringLiteral("line %1: %2").arg(last->line).arg(QString::fromUtf8(last->message).trimmed());
}

} // namespace

QString Element::name() const
{
    return m_node ? fromXml(m_node->name) : QString();
}

bool Element::isNamed(const QString& name) const
{
    return m_node && isElementNamed(m_node, asXml(name.toUtf8()));
}

std::optional<QString> Element::attribute(const QString& name) const
{
    if (!m_node)
        return std::nullopt;
    const QByteArray wanted = name.toUtf8();
    for (const xmlAttr* attribute = m_node->properties; attribute; attribute = attribute->next) {
        if (attribute->ns || !xmlStrEqual(attribute->name, asXml(wanted)))
            continue;
        xmlChar* value = xmlNodeListGetString(m_node->doc, attribute->children, 1);
        const QString text = value ? fromXml(value) : QStringLiteral("");
        xmlFree(value);
        return text;
    }
    return std::nullopt;
}

void Element::setAttribute(const QString& name, const QString& value)
{
    if (m_node)
        xmlSetProp(m_node, asXml(name.toUtf8()), asXml(writableText(value)));
}

Element Element::appendChild(const QString& name)
{
    if (!m_node)
        return Element();
    return Element(xmlNewChild(m_node, nullptr, asXml(name.toUtf8()), nullptr));
}

QList<Element> Element::children(const QString& name) const
{
    QList<Element> found;
    if (!m_node)
        return found;
    const QByteArray wanted = name.toUtf8();
    for (xmlNode* child = m_node->children; child; child = child->next) {
        if (isElementNamed(child, asXml(wanted)))
            found.append(Element(child));
    }
    return found;
}

void Document::Free::operator()(_xmlDoc* document) const
{
    xmlFreeDoc(document);
}

Document::Document(_xmlDoc* document)
    : m_document(document)
{
}

Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

Document Document::withRoot(const QString& rootName)
{
    xmlDoc* document = xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0"));
    xmlDocSetRootElement(document, xmlNewDocNode(document, nullptr, asXml(rootName.toUtf8()), nullptr));
    return Document(document);
}

std::optional<Document> Document::read(const QByteArray& data, Reading reading, QString* errorText)
{
    if (data.size() > std::numeric_limits<int>::max()) {
        refuse(errorText, QStringLiteral("the document is too large"));
        return std::nullopt;
    }
    int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (reading == Reading::Lenient)
        options |= XML_PARSE_RECOVER;
    xmlResetLastError();
    Document document(xmlReadMemory(data.constData(), int(data.size()), nullptr, nullptr, options));
    if (!document.m_document) {
        refuse(errorText, lastParserError());
        return std::nullopt;
    }
    // A document type could declare entities and default attribute values: what the document
    // says would no longer be what its bytes say.
    if (document.m_document->intSubset || document.m_document->extSubset) {
        refuse(errorText, QStringLiteral("the document declares a document type, which is not read"));
        return std::nullopt;
    }
    if (!xmlDocGetRootElement(document.m_document.get())) {
        refuse(errorText, reading == Reading::Lenient ? lastParserError() : QStringLiteral("the document has no element"));
        return std::nullopt;
    }
    return document;
}

Element Document::root() const
{
    return Element(m_document ? xmlDocGetRootElement(m_document.get()) : nullptr);
}

QByteArray Document::toIndentedXml() const
{
    if (!m_document)
        return QByteArray();
    xmlChar* memory = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(m_document.get(), &memory, &size, "UTF-8", 1);
    const QByteArray bytes(reinterpret_cast<const char*>(memory), size);
    xmlFree(memory);
    return bytes;
}

} // namespace xml
