#pragma once

#include "platform/appkit/PredicateEditor.h"

// The criteria on the day of the page: the date compared by day with the order operators, chosen
// in a date picker that first shows the template date.
struct SearchDatePredicateEditorRowTemplate : appkit::PredicateEditorRowTemplate {
    SearchDatePredicateEditorRowTemplate(const QString& keyTitle, const QList<std::pair<store::ComparisonOperator, QString>>& operators,
                                         const QDate& templateDate);
};
