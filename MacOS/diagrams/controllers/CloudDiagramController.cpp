#include "CloudDiagramController.h"

#include "MacOS/diagrams/cloud/CloudDiagramLayer.h"
#include "MacOS/diagrams/layers/NotEnoughDataDiagramLayer.h"
#include "platform/appkit/layers/TextLayer.h"
#include "MacOS/diagrams/queries/DiagramContacts.h"
#include "MacOS/diagrams/queries/DiagramPlaceDays.h"
#include "MacOS/diagrams/queries/DiagramPlaces.h"
#include "MacOS/diagrams/queries/DiagramTopicDays.h"
#include "MacOS/diagrams/queries/DiagramTopics.h"

#include "Core/model/Diagram.h"

DiagramLayer* CloudDiagramController::createLayer()
{
    auto layer = std::make_unique<CloudDiagramLayer>();
    const qint64 data = diagram()->data().value_or(-1);
    switch (data) {
    case Diagram::Topics: configureTopicsLayer(*layer); break;
    case Diagram::Places: configurePlacesLayer(*layer); break;
    case Diagram::Contacts: configurePersonsLayer(*layer); break;
    default: throwError(QStringLiteral("data type '%@' as key not implemented"), Diagram::stringForData(data));
    }
    if (layer->tags().isEmpty())
        return new NotEnoughDataDiagramLayer;
    return layer.release();
}

void CloudDiagramController::setNames(CloudDiagramLayer& layer, const QStringList& names, const QList<qint64>& counts)
{
    QList<double> values;
    values.reserve(counts.size());
    for (const qint64 count : counts)
        values.append(double(count));
    layer.setTags(names);
    layer.setValues(values);
    layer.setDetailsSource(this);
}

void CloudDiagramController::configureTopicsLayer(CloudDiagramLayer& layer)
{
    if (diagram()->periodType() == Diagram::PeriodWholeDiary) {
        QDateTime from;
        QDateTime to;
        if (DiagramTopicDays(*diagram()).getEntireTopicDateRangeFromDate(&from, &to)) {
            setDataFrom(from);
            setDataTo(to);
        }
    }
    QList<qint64> counts;
    const QStringList names = DiagramTopics(*diagram()).topicsWithOccurrences(&counts, periodFrom(), periodTo());
    setNames(layer, names, counts);
}

void CloudDiagramController::configurePlacesLayer(CloudDiagramLayer& layer)
{
    if (diagram()->periodType() == Diagram::PeriodWholeDiary)
        calculatePlacesDateRange();
    QList<qint64> counts;
    const QStringList names = DiagramPlaces(*diagram()).placesWithOccurrences(&counts, periodFrom(), periodTo());
    setNames(layer, names, counts);
}

void CloudDiagramController::configurePersonsLayer(CloudDiagramLayer& layer)
{
    const DiagramContacts contacts(*diagram());
    if (diagram()->periodType() == Diagram::PeriodWholeDiary) {
        QDateTime from;
        QDateTime to;
        if (contacts.getEntireContactsDateRangeFromDate(&from, &to)) {
            setDataFrom(from);
            setDataTo(to);
        }
    }
    QList<qint64> counts;
    const QStringList names = contacts.contactsWithOccurrences(&counts, dataFrom(), dataTo());
    setNames(layer, names, counts);
}

std::optional<CloudDetails> CloudDiagramController::cloudDetails(CloudDiagramLayer& layer, int tagIndex)
{
    CloudDetails details;
    details.from = dataFrom();
    details.to = dataTo();
    const QString name = layer.tags().value(tagIndex);
    switch (diagram()->data().value_or(-1)) {
    case Diagram::Topics: {
        QList<QColor> colours;
        details.occurrences = DiagramTopicDays(*diagram()).datesWithTopicNamed(name, details.from, details.to, &colours);
        details.colors = colours;
        break;
    }
    case Diagram::Places: details.occurrences = DiagramPlaceDays(*diagram()).datesWithPlaceNamed(name, details.from, details.to); break;
    case Diagram::Contacts: details.occurrences = DiagramContacts(*diagram()).datesWithContactNamed(name, details.from, details.to); break;
    default: error(QStringLiteral("details not implemented")); break;
    }
    return details;
}
