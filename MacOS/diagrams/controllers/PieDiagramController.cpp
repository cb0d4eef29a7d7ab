#include "PieDiagramController.h"

#include "MacOS/diagrams/layers/NotEnoughDataDiagramLayer.h"
#include "platform/appkit/layers/TextLayer.h"
#include "MacOS/diagrams/pie/PieDiagramLayer.h"
#include "MacOS/diagrams/queries/DiagramApplicationUsage.h"
#include "MacOS/diagrams/queries/DiagramContacts.h"
#include "MacOS/diagrams/queries/DiagramFeeling.h"
#include "MacOS/diagrams/queries/DiagramPlaces.h"
#include "MacOS/diagrams/queries/DiagramTopics.h"
#include "MacOS/diagrams/queries/DiagramWeather.h"

#include "Core/additions/ArraySorting.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Diagram.h"
#include "Core/model/WeatherElement.h"

#include <cmath>

namespace {

QList<double> asNumbers(const QList<qint64>& counts)
{
    QList<double> values;
    values.reserve(counts.size());
    for (const qint64 count : counts)
        values.append(double(count));
    return values;
}

} // namespace

int PieDiagramController::calculateNumberOfItemsToGroup(const QList<double>& values)
{
    double larger = 0;
    const qsizetype count = values.size();
    for (qsizetype i = 0; i < count; ++i) {
        const double value = values[i];
        if (larger > 0 && value / larger < 0.01 && count - i >= 4)
            return int(count - i);
        larger += value;
    }
    return 0;
}

QList<QColor> PieDiagramController::generatedColors(qsizetype count)
{
    QList<QColor> colours;
    if (count <= 0)
        return colours;
    const qsizetype columns = std::min<qsizetype>(3, qsizetype(std::sqrt(float(count))));
    colours.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        const double hue = double(i % columns) / double(columns) + double(i / columns) / double(count);
        colours.append(QColor::fromHsvF(float(hue), 1, 1, 1));
    }
    return colours;
}

DiagramLayer* PieDiagramController::createLayer()
{
    if (diagram()->splitUnit()) {
        error(QStringLiteral("splitting data not allowed"));
        return nullptr;
    }
    auto layer = std::make_unique<PieDiagramLayer>();
    const qint64 data = diagram()->data().value_or(-1);
    if (data == Diagram::WeatherType) {
        configureWeatherDataForLayer(*layer);
    } else if (data == Diagram::Places) {
        configurePlacesDataForLayer(*layer);
    } else {
        if (diagram()->periodType() == Diagram::PeriodWholeDiary && data == Diagram::Feeling) {
            QDateTime from;
            QDateTime to;
            if (!DiagramFeeling(*diagram()).getEntireFeelingDateRangeFromDate(&from, &to))
                return new NotEnoughDataDiagramLayer;
            setDataFrom(from);
            setDataTo(to);
        }
        configureNonSplittedPeriodLayer(*layer);
    }
    if (!layer->pieceColors())
        layer->setPieceColors(generatedColors(layer->pieceValues().size()));
    if (layer->pieceValues().isEmpty())
        return new NotEnoughDataDiagramLayer;
    return layer.release();
}

void PieDiagramController::configureNonSplittedPeriodLayer(PieDiagramLayer& layer)
{
    const Diagram& shown = *diagram();
    QList<qint64> counts;
    switch (shown.data().value_or(-1)) {
    case Diagram::Topics: {
        const QStringList names = DiagramTopics(shown).topicsWithOccurrences(&counts, periodFrom(), periodTo());
        setSortedPieces(layer, names, asNumbers(counts), false);
        return;
    }
    case Diagram::Contacts: {
        const QStringList names = DiagramContacts(shown).contactsWithOccurrences(&counts, periodFrom(), periodTo());
        setSortedPieces(layer, names, asNumbers(counts), false);
        return;
    }
    case Diagram::Feeling: configureFeelingDataForLayer(layer); return;
    case Diagram::ApplicationUsage: configureApplicationsDataForLayer(layer); return;
    default: throwError(QStringLiteral("data type '%@' as key not implemented"), Diagram::stringForData(shown.data().value_or(-1)));
    }
}

void PieDiagramController::configurePlacesDataForLayer(PieDiagramLayer& layer)
{
    if (diagram()->periodType() == Diagram::PeriodWholeDiary && !calculatePlacesDateRange())
        return;
    QList<qint64> counts;
    const QStringList names = DiagramPlaces(*diagram()).placesWithOccurrences(&counts, dataFrom(), dataTo());
    setSortedPieces(layer, names, asNumbers(counts), false);
}

void PieDiagramController::configureFeelingDataForLayer(PieDiagramLayer& layer)
{
    QStringList labels = DiagramFeeling::feelingRulerLabels();
    QList<double> values = asNumbers(DiagramFeeling(*diagram()).feelingOccurrencesForValues(DiagramFeeling::feelingRulerValues(), dataFrom(), dataTo()));
    for (qsizetype i = values.size() - 1; i >= 0; --i) {
        if (values[i] == 0) {
            values.removeAt(i);
            labels.removeAt(i);
        }
    }
    layer.setPieceLabels(labels);
    layer.setPieceValues(values);
}

void PieDiagramController::configureApplicationsDataForLayer(PieDiagramLayer& layer)
{
    const DiagramApplicationUsage usage(*diagram());
    const QList<Application*> applications = usage.applicationsOfDiary();
    QList<double> seconds = usage.usageTimesOfApplications(applications, periodFrom(), periodTo());
    QStringList names = DiagramApplicationUsage::namesOfApplications(applications);
    setSortedPieces(layer, names, seconds, true);
}

void PieDiagramController::configureWeatherDataForLayer(PieDiagramLayer& layer)
{
    const DiagramWeather weather(*diagram());
    if (diagram()->periodType() == Diagram::PeriodWholeDiary) {
        QDateTime from;
        QDateTime to;
        if (!weather.getEntireWeatherDateRangeFromDate(&from, &to))
            return;
        setDataFrom(from);
        setDataTo(to);
    }
    QStringList names;
    QList<qint64> counts;
    QList<qint64> types = weather.weatherTypesWithNames(&names, &counts, dataFrom(), dataTo());
    ArraySorting::sortAndApplyOrderToArrays(counts, false, names, types);
    QList<QColor> colours;
    colours.reserve(types.size());
    for (const qint64 type : std::as_const(types))
        colours.append(WeatherElement::colorForWeatherType(type));
    layer.setPieceLabels(names);
    layer.setPieceValues(asNumbers(counts));
    layer.setPieceColors(colours);
}

void PieDiagramController::setSortedPieces(PieDiagramLayer& layer, QStringList labels, QList<double> values, bool fractional) const
{
    ArraySorting::sortAndApplyOrderToArray(values, labels, false);
    const int merged = calculateNumberOfItemsToGroup(values);
    if (merged > 0) {
        double sum = 0;
        for (qsizetype i = values.size() - merged; i < values.size(); ++i)
            sum += values[i];
        values.remove(values.size() - merged, merged);
        labels.remove(labels.size() - merged, merged);
        values.append(fractional ? sum : std::trunc(sum));
        labels.append(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("Others Label")));
    }
    layer.setPieceLabels(labels);
    layer.setPieceValues(values);
}
