#pragma once

#include <QString>
#include <QVariantMap>

#include <memory>

class Element;

// One reason why an element of a day matched a search: the element, and in its user
// information at most one of "Term" (the index term that matched in a text), "File" (the mail
// file whose text matched), "Item" (the matching item of the element) or "Event" (the
// matching calendar event). A feeling highlight carries nothing: the element itself is the hit.
// Highlights are told apart by identity; the day page groups them by element.
class SearchHighlight {
public:
    using Pointer = std::shared_ptr<SearchHighlight>;

    static inline const QString termKey = QStringLiteral("Term");
    static inline const QString fileKey = QStringLiteral("File");
    static inline const QString itemKey = QStringLiteral("Item");
    static inline const QString eventKey = QStringLiteral("Event");

    explicit SearchHighlight(Element* element) : m_element(element) {}
    // A highlight with one entry of user information; the value is a managed object (as a
    // variant) or a term.
    static Pointer make(Element* element, const QString& key = {}, const QVariant& value = {});

    Element* element() const { return m_element; }
    const QVariantMap& userInfo() const { return m_userInfo; }
    QVariantMap& userInfo() { return m_userInfo; }

private:
    Element* m_element;
    QVariantMap m_userInfo;
};

using SearchHighlights = QList<SearchHighlight::Pointer>;
