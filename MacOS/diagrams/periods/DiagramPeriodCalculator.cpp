#include "DiagramPeriodCalculator.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/LoggingAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "platform/objectstore/Context.h"

namespace {

const ClassLogger logger(QStringLiteral("DiagramPeriodCalculator"));

// The date of the diary's first (or last) day.
QDateTime outerDayDate(const Diagram& diagram, bool first)
{
    store::Context& context = *diagram.managedObjectContext();
    store::FetchRequest request;
    request.entity = Day::entityDescription(&context);
    request.predicate = store::Predicate::withFormat(QStringLiteral("diary=%@"), diagram.diary());
    request.sortDescriptors = {store::SortDescriptor{QStringLiteral("date"), first}};
    request.fetchLimit = 1;
    foundation::Error fetchError;
    const std::optional<QList<store::ManagedObject*>> found = context.execute(request, &fetchError);
    const QString which = first ? QStringLiteral("first") : QStringLiteral("last");
    if (!found)
        logger.throwError(QStringLiteral("'getPeriodFromData:toDate:' error fetching %@ day: %@"), which, fetchError);
    if (found->size() != 1)
        logger.throwError(QStringLiteral("no %@ day found"), which);
    return static_cast<Day*>(found->first())->date();
}

} // namespace

void DiagramPeriodCalculator::periodOfDiagram(Diagram* diagram, QDateTime* from, QDateTime* to)
{
    if (!diagram)
        logger.throwError(QStringLiteral("invalid diagram"));
    if (!diagram->periodType())
        logger.throwError(QStringLiteral("invalid diagram periodType"));
    if (!from)
        logger.throwError(QStringLiteral("invalid from"));
    if (!to)
        logger.throwError(QStringLiteral("invalid to"));
    QDateTime first;
    QDateTime last;
    const QDateTime start = diagram->periodStartDate();
    switch (*diagram->periodType()) {
    case Diagram::PeriodWholeDiary:
        first = outerDayDate(*diagram, true);
        last = outerDayDate(*diagram, false);
        break;
    case Diagram::PeriodYear:
        first = start;
        last = DateAdditions::dateByAddingYears(start, 1, 0, -1);
        break;
    case Diagram::PeriodMonth:
        first = start;
        last = DateAdditions::dateByAddingYears(start, 0, 1, -1);
        break;
    case Diagram::PeriodDay:
        first = last = start;
        break;
    case Diagram::PeriodCustomRange:
        first = start;
        last = diagram->periodEndDate();
        break;
    default:
        logger.throwError(QStringLiteral("invalid period type"));
    }
    if (!first.isValid() || !last.isValid())
        logger.throwError(QStringLiteral("invalid from or to date"));
    *from = first;
    *to = last;
}
