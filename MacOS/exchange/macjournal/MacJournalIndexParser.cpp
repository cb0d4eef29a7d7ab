#include "MacJournalIndexParser.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include <cstring>

namespace {

const char* text(const xmlChar* value)
{
    return reinterpret_cast<const char*>(value);
}

bool named(const char* name, const char* expected)
{
    return std::strcmp(name, expected) == 0;
}

// The value of an attribute without a namespace, as startElementNs hands them: five pointers
// each (name, prefix, namespace, value, value end).
std::optional<QString> attributeValue(int count, const unsigned char** attributes, const char* name)
{
    for (int i = 0; i < count; ++i) {
        const unsigned char** attribute = attributes + 5 * i;
        if (attribute[2] || !named(text(attribute[0]), name))
            continue;
        QString value = QString::fromUtf8(text(attribute[3]), attribute[4] - attribute[3]);
        // Without entity substitution the parser leaves every "&" of a value as "&#38;".
        value.replace(QStringLiteral("&#38;"), QStringLiteral("&"));
        return value;
    }
    return std::nullopt;
}

} // namespace

// The SAX call-backs of libxml2, handing on to the parser object.
struct MacJournalIndexParser::Handlers {
    static MacJournalIndexParser& parser(void* context)
    {
        return *static_cast<MacJournalIndexParser*>(static_cast<xmlParserCtxtPtr>(context)->_private);
    }
    static void startElement(void* context, const xmlChar* name, const xmlChar*, const xmlChar* namespaceURI, int, const xmlChar**,
                             int attributeCount, int, const xmlChar** attributes)
    {
        parser(context).startElement(text(name), text(namespaceURI), attributeCount, attributes);
    }
    static void endElement(void* context, const xmlChar*, const xmlChar*, const xmlChar*) { parser(context).endElement(); }
    static void characters(void* context, const xmlChar* characters, int length) { parser(context).characters(text(characters), length); }
    static void entityDeclaration(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*)
    {
        parser(context).refuse(QStringLiteral("the document declares entities"));
    }
    static void unparsedEntityDeclaration(void* context, const xmlChar*, const xmlChar*, const xmlChar*, const xmlChar*)
    {
        parser(context).refuse(QStringLiteral("the document declares entities"));
    }
    // The parser keeps its errors; nothing is printed.
    static void quiet(void*, xmlErrorPtr) {}
};

void MacJournalIndexParser::ContextFree::operator()(_xmlParserCtxt* context) const
{
    // Declared entities make the parser keep a document of its own to hold them, even without
    // a tree being built.
    if (context->myDoc)
        xmlFreeDoc(context->myDoc);
    context->myDoc = nullptr;
    xmlFreeParserCtxt(context);
}

MacJournalIndexParser::MacJournalIndexParser()
{
    xmlSAXHandler handlers;
    std::memset(&handlers, 0, sizeof handlers);
    handlers.initialized = XML_SAX2_MAGIC;
    handlers.startElementNs = &Handlers::startElement;
    handlers.endElementNs = &Handlers::endElement;
    handlers.characters = &Handlers::characters;
    handlers.cdataBlock = &Handlers::characters;
    handlers.entityDecl = &Handlers::entityDeclaration;
    handlers.unparsedEntityDecl = &Handlers::unparsedEntityDeclaration;
    handlers.serror = &Handlers::quiet;
    // With the call-backs' own context being the parser's, they can reach it and stop it.
    m_context.reset(xmlCreatePushParserCtxt(&handlers, nullptr, nullptr, 0, nullptr));
    if (!m_context) {
        fail(QStringLiteral("the XML parser could not be set up"));
        return;
    }
    m_context->_private = this;
    m_context->userData = m_context.get();
    xmlCtxtUseOptions(m_context.get(), XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
}

MacJournalIndexParser::~MacJournalIndexParser() = default;

void MacJournalIndexParser::fail(const QString& why)
{
    if (m_failure != Failure::None)
        return;
    m_failure = Failure::NotWellFormed;
    m_errorText = why;
}

void MacJournalIndexParser::refuse(const QString& why)
{
    fail(why);
    xmlStopParser(m_context.get());
}

bool MacJournalIndexParser::add(QByteArrayView xml)
{
    if (m_failure != Failure::None || m_finished)
        return m_failure == Failure::None;
    for (qsizetype offset = 0; offset < xml.size() && m_failure == Failure::None;) {
        const int piece = int(std::min<qsizetype>(xml.size() - offset, 1 << 20));
        const int result = xmlParseChunk(m_context.get(), xml.data() + offset, piece, 0);
        offset += piece;
        if (result != 0 || !m_context->wellFormed) {
            const xmlError* error = xmlCtxtGetLastError(m_context.get());
            fail(error && error->message ? QString::fromUtf8(error->message).trimmed() : QStringLiteral("the document is no well-formed XML"));
        }
    }
    return m_failure == Failure::None;
}

std::optional<MacJournalList> MacJournalIndexParser::finish()
{
    if (!m_finished && m_failure == Failure::None) {
        m_finished = true;
        const int result = xmlParseChunk(m_context.get(), nullptr, 0, 1);
        if (result != 0 || !m_context->wellFormed) {
            const xmlError* error = xmlCtxtGetLastError(m_context.get());
            fail(error && error->message ? QString::fromUtf8(error->message).trimmed() : QStringLiteral("the document is no well-formed XML"));
        }
    }
    m_finished = true;
    if (m_failure != Failure::None)
        return std::nullopt;
    if (!m_bookcase) {
        m_failure = Failure::NoBookcase;
        m_errorText = QStringLiteral("the document has no bookcase");
        return std::nullopt;
    }
    return std::move(*m_bookcase);
}

QString* MacJournalIndexParser::beginText(std::optional<QString>& field)
{
    // Only the first element of a name counts.
    if (field)
        return nullptr;
    field = QString();
    return &*field;
}

MacJournalIndexParser::Frame MacJournalIndexParser::frameFor(const char* name, int attributeCount, const unsigned char** attributes)
{
    if (m_frames.empty())
        return {named(name, "macjournalml") ? Kind::Root : Kind::Other};
    Frame& parent = m_frames.back();
    auto textFrame = [this](std::optional<QString>& field) {
        m_text = beginText(field);
        return Frame{m_text ? Kind::Text : Kind::Other};
    };
    switch (parent.kind) {
    case Kind::Root:
        if (named(name, "bookcase")) {
            // The last bookcase is the one that counts.
            m_bookcase.emplace();
            return {Kind::Bookcase};
        }
        break;
    case Kind::Bookcase:
        if (named(name, "children"))
            return {Kind::BookcaseChildren};
        break;
    case Kind::BookcaseChildren:
    case Kind::JournalChildren:
        if (named(name, "journal")) {
            MacJournalList& siblings = parent.kind == Kind::BookcaseChildren ? *m_bookcase : parent.journal->subJournals;
            MacJournal& journal = siblings.emplace_back();
            journal.identifier = m_journalCount++;
            journal.encrypted = attributeValue(attributeCount, attributes, "encrypted") == QStringLiteral("yes");
            return {Kind::Journal, &journal};
        }
        if (parent.kind == Kind::JournalChildren && named(name, "entry")) {
            MacJournalEntry& entry = parent.journal->entries.emplace_back();
            entry.line = xmlSAX2GetLineNumber(m_context.get());
            return {Kind::Entry, parent.journal, &entry};
        }
        break;
    case Kind::Journal:
        if (named(name, "children"))
            return {Kind::JournalChildren, parent.journal};
        if (named(name, "name"))
            return textFrame(parent.journal->name);
        if (named(name, "created"))
            return textFrame(parent.journal->created);
        if (named(name, "modified"))
            return textFrame(parent.journal->modified);
        break;
    case Kind::Entry:
        if (named(name, "date"))
            return textFrame(parent.entry->date);
        if (named(name, "created"))
            return textFrame(parent.entry->created);
        if (named(name, "topic"))
            return textFrame(parent.entry->topic);
        if (named(name, "content") && !parent.contentSeen) {
            parent.contentSeen = true;
            parent.entry->contentID = attributeValue(attributeCount, attributes, "id");
        }
        break;
    case Kind::Other:
    case Kind::Text:
        break;
    }
    return {Kind::Other};
}

void MacJournalIndexParser::startElement(const char* name, const char* namespaceURI, int attributeCount, const unsigned char** attributes)
{
    if (m_failure != Failure::None)
        return;
    if (int(m_frames.size()) >= maximumDepth) {
        refuse(QStringLiteral("elements are nested more than %1 deep").arg(maximumDepth));
        return;
    }
    // A name without a prefix in a path names an element without a namespace only.
    m_frames.push_back(namespaceURI || m_text ? Frame{Kind::Other} : frameFor(name, attributeCount, attributes));
}

void MacJournalIndexParser::endElement()
{
    if (m_frames.empty())
        return;
    if (m_frames.back().kind == Kind::Text)
        m_text = nullptr;
    m_frames.pop_back();
}

void MacJournalIndexParser::characters(const char* characters, int length)
{
    if (!m_text || m_text->size() >= maximumTextLength)
        return;
    m_text->append(QString::fromUtf8(characters, length));
    if (m_text->size() > maximumTextLength)
        m_text->truncate(maximumTextLength);
}
