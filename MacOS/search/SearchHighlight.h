#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

class Day;
class Element;
class Search;

// One reason why an element of a day matched a search: the element and what inside it matched,
// under at most one of the keys below (a feeling highlight carries none: the element itself is
// the hit). Highlights are told apart by identity, so they travel as shared pointers.
class SearchHighlight {
public:
    using Pointer = std::shared_ptr<SearchHighlight>;
    using List = QList<Pointer>;

    static inline const QString termKey = QStringLiteral("Term");
    static inline const QString fileKey = QStringLiteral("File");
    static inline const QString itemKey = QStringLiteral("Item");
    static inline const QString eventKey = QStringLiteral("Event");

    explicit SearchHighlight(Element* element) : m_element(element) {}
    static Pointer make(Element* element, const QVariantMap& userInfo = {});

    Element* element() const { return m_element; }
    const QVariantMap& userInfo() const { return m_userInfo; }
    QVariantMap& userInfo() { return m_userInfo; }

    QString description() const;

private:
    Element* m_element;
    QVariantMap m_userInfo;
};

// What the day page asks of the search engine: the highlights of one day under a search; none
// when the day does not satisfy the search, an empty list when it does without any hit.
class DayHighlightsSource {
public:
    virtual ~DayHighlightsSource() = default;
    virtual std::optional<SearchHighlight::List> highlightsForDay(Day* day, Search* search) = 0;
};
