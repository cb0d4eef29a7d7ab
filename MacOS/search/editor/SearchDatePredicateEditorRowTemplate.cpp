#include "SearchDatePredicateEditorRowTemplate.h"

SearchDatePredicateEditorRowTemplate::SearchDatePredicateEditorRowTemplate(const QString& keyTitle,
                                                                           const QList<std::pair<store::ComparisonOperator, QString>>& operators,
                                                                           const QDate& templateDate)
{
    keyPaths = {{QStringLiteral("Date"), keyTitle}};
    this->operators = operators;
    valueKind = ValueKind::Date;
    defaultDate = templateDate;
}
