#pragma once

#include <QDateTime>
#include <QString>

class Search;

// The editing strip above a search page's results: the criteria editor of a saved search
// ("SearchEditViewController") and the period bar of the toolbar's temporary search
// ("SearchTemporaryEditViewController"). Each is a view controller made by its class name and
// set up through one of these; a program without the class shows no strip.
class SearchCriteriaEditing {
public:
    static inline const QString className = QStringLiteral("SearchEditViewController");
    virtual ~SearchCriteriaEditing() = default;
    virtual bool initWithSearch(Search* search) = 0;
};

class TemporarySearchEditing {
public:
    static inline const QString className = QStringLiteral("SearchTemporaryEditViewController");
    virtual ~TemporarySearchEditing() = default;
    // The day the period is counted from.
    virtual bool initWithSearch(Search* search, const QDateTime& day) = 0;
};
