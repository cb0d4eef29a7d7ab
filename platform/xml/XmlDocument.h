#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct _xmlDoc;
struct _xmlNode;

namespace xml {

// One element of a document, valid while its document lives. A null element stands for none.
class Element {
public:
    Element() = default;

    bool isNull() const { return m_node == nullptr; }
    QString name() const;
    // True for an element of that name without a namespace, as a path step names it.
    bool isNamed(const QString& name) const;

    // Nothing when the element has no such attribute; an empty text when it is there but empty.
    std::optional<QString> attribute(const QString& name) const;
    void setAttribute(const QString& name, const QString& value);

    // A new last child element.
    Element appendChild(const QString& name);
    // The child elements of that name without a namespace, in document order: what the
    // relative path "./name" selects.
    QList<Element> children(const QString& name) const;

    friend bool operator==(const Element& a, const Element& b) { return a.m_node == b.m_node; }

private:
    friend class Document;
    explicit Element(_xmlNode* node) : m_node(node) {}
    _xmlNode* m_node = nullptr;
};

// An XML document that owns its tree. Reading never touches the network, loads no DTD and
// substitutes no entities; a document that declares entities is refused, so that no text can
// grow beyond the bytes that were read.
class Document {
public:
    enum class Reading {
        // Well-formed XML only.
        Strict,
        // Repairs broken markup where it can, as a tidying reader would; refuses only what
        // yields no element at all.
        Lenient,
    };

    // A new document holding only its root element.
    static Document withRoot(const QString& rootName);
    // Nothing, with the reason, for data that are no (repairable) XML document.
    static std::optional<Document> read(const QByteArray& data, Reading reading, QString* errorText = nullptr);

    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    Element root() const;
    // UTF-8 with an XML declaration, indented by two blanks, empty elements self-closing.
    QByteArray toIndentedXml() const;

private:
    struct Free {
        void operator()(_xmlDoc* document) const;
    };
    explicit Document(_xmlDoc* document);
    std::unique_ptr<_xmlDoc, Free> m_document;
};

} // namespace xml
