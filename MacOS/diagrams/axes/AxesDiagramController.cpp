#include "AxesDiagramController.h"
#include "AxesDiagramLayer.h"
#include "AxesRuler.h"
#include "BarDiagramLayer.h"
#include "LineDiagramLayer.h"

#include "Core/additions/ArraySorting.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/Diagram.h"
#include "MacOS/diagrams/layers/NotEnoughDataDiagramLayer.h"
#include "platform/appkit/layers/TextLayer.h"
#include "MacOS/diagrams/periods/DiagramPeriodStrings.h"
#include "MacOS/diagrams/periods/DiagramSubPeriods.h"
#include "MacOS/diagrams/queries/DiagramApplicationUsage.h"
#include "MacOS/diagrams/queries/DiagramComputerUsage.h"
#include "MacOS/diagrams/queries/DiagramContacts.h"
#include "MacOS/diagrams/queries/DiagramFeeling.h"
#include "MacOS/diagrams/queries/DiagramPeriodBuckets.h"
#include "MacOS/diagrams/queries/DiagramPlaces.h"
#include "MacOS/diagrams/queries/DiagramTopics.h"
#include "MacOS/diagrams/queries/DiagramWeather.h"

#include <QVariantList>

#include <cmath>
#include <memory>

namespace {

template <class Number>
QList<double> asDoubles(const QList<Number>& numbers)
{
    QList<double> values;
    values.reserve(numbers.size());
    for (const Number number : numbers)
        values.append(double(number));
    return values;
}

QStringList labelsOfPeriods(const QList<DiagramSubPeriod>& periods, Diagram* diagram)
{
    QStringList labels;
    labels.reserve(periods.size());
    for (const DiagramSubPeriod& period : periods)
        labels.append(DiagramPeriodStrings::labelForDate(period.first, diagram));
    return labels;
}

} // namespace

AxesDiagramController::AxesDiagramController(QObject* parent)
    : LayerDiagramController(parent)
{
}

DiagramLayer* AxesDiagramController::createLayer()
{
    Diagram* diagram = this->diagram();
    const qint64 type = diagram->type().value_or(-1);
    std::unique_ptr<AxesDiagramLayer> layer;
    if (type == Diagram::Bar)
        layer = std::make_unique<BarDiagramLayer>();
    else if (type == Diagram::Lines)
        layer = std::make_unique<LineDiagramLayer>();
    else
        throwError(QStringLiteral("diagram type '%@' not supported"), Diagram::stringForType(type));

    const qint64 data = diagram->data().value_or(-1);
    if (diagram->periodType().value_or(-1) == Diagram::PeriodWholeDiary) {
        QDateTime first;
        QDateTime last;
        bool found = true;
        if (data == Diagram::Temperature)
            found = DiagramWeather(*diagram).getEntireWeatherDateRangeFromDate(&first, &last);
        else if (data == Diagram::Feeling)
            found = DiagramFeeling(*diagram).getEntireFeelingDateRangeFromDate(&first, &last);
        if (!found)
            return new NotEnoughDataDiagramLayer;
        if (first.isValid() && last.isValid()) {
            setDataFrom(first);
            setDataTo(last);
        }
    }

    bool configured = false;
    if (data == Diagram::ComputerUsage)
        configured = configureComputerUsageLayer(*layer);
    else if (diagram->splitUnit().has_value())
        configured = configureSplittedPeriodLayer(*layer);
    else
        configured = configureNonSplittedPeriodLayer(*layer);
    if (!configured) {
        info(QStringLiteral("not enough data"));
        return new NotEnoughDataDiagramLayer;
    }
    return layer.release();
}

void AxesDiagramController::refuseData()
{
    throwError(QStringLiteral("data type '%@' as key not implemented"), Diagram::stringForData(diagram()->data().value_or(-1)));
}

void AxesDiagramController::setDayCountRuler(AxesDiagramLayer& layer, const QList<double>& values)
{
    const QList<double> ruler = AxesRuler::integerRulerValuesForValues(values, true);
    QVariantList days;
    days.reserve(ruler.size());
    for (const double value : ruler)
        days.append(qint64(value));
    layer.setVerticalValues(ruler);
    layer.setVerticalLabels(diagram()->dayCountRulerValuesValues(days));
}

void AxesDiagramController::setTimeIntervalRuler(AxesDiagramLayer& layer, const QList<double>& seconds)
{
    QList<double> ruler;
    QStringList labels;
    AxesRuler::timeIntervalRulerValues(&ruler, &labels, seconds, this);
    layer.setVerticalValues(ruler);
    layer.setVerticalLabels(labels);
}

bool AxesDiagramController::configureCountsLayer(AxesDiagramLayer& layer, const QStringList& names, const QList<qint64>& counts)
{
    if (names.isEmpty())
        return false;
    const QList<double> values = asDoubles(counts);
    layer.setHorizontalLabels(names);
    layer.setHorizontalValues(values);
    setDayCountRuler(layer, values);
    return true;
}

bool AxesDiagramController::configureNonSplittedPeriodLayer(AxesDiagramLayer& layer)
{
    Diagram& diagram = *this->diagram();
    QList<qint64> counts;
    switch (diagram.data().value_or(-1)) {
    case Diagram::Topics: {
        const QStringList names = DiagramTopics(diagram).topicsWithOccurrences(&counts, dataFrom(), dataTo());
        return configureCountsLayer(layer, names, counts);
    }
    case Diagram::Places: {
        const QStringList names = DiagramPlaces(diagram).placesWithOccurrences(&counts, dataFrom(), dataTo());
        return configureCountsLayer(layer, names, counts);
    }
    case Diagram::Contacts: {
        const DiagramContacts contacts(diagram);
        if (diagram.periodType().value_or(-1) == Diagram::PeriodWholeDiary) {
            QDateTime first;
            QDateTime last;
            if (!contacts.getEntireContactsDateRangeFromDate(&first, &last))
                return false;
            setDataFrom(first);
            setDataTo(last);
        }
        QStringList names = contacts.contactsWithOccurrences(&counts, dataFrom(), dataTo());
        ArraySorting::sortAndApplyOrderToArray(counts, names, true);
        std::reverse(counts.begin(), counts.end());
        std::reverse(names.begin(), names.end());
        if (names.size() > mostFrequentContacts) {
            names.resize(mostFrequentContacts);
            counts.resize(mostFrequentContacts);
        }
        return configureCountsLayer(layer, names, counts);
    }
    case Diagram::Feeling: {
        counts = DiagramFeeling(diagram).feelingOccurrencesForValues(DiagramFeeling::feelingRulerValues(), dataFrom(), dataTo());
        if (std::none_of(counts.cbegin(), counts.cend(), [](qint64 count) { return count > 0; }))
            return false;
        return configureCountsLayer(layer, DiagramFeeling::feelingRulerLabels(), counts);
    }
    case Diagram::ApplicationUsage:
        return configureApplicationUsageLayer(layer);
    case Diagram::Temperature:
        return configureTemperatureHistogramLayer(layer);
    default:
        refuseData();
    }
}

bool AxesDiagramController::configureApplicationUsageLayer(AxesDiagramLayer& layer)
{
    const DiagramApplicationUsage usage(*diagram());
    QList<Application*> applications = usage.applicationsOfDiary();
    QList<double> times = usage.usageTimesOfApplications(applications, dataFrom(), dataTo());
    ArraySorting::sortAndApplyOrderToArray(times, applications, true);
    if (applications.size() > mostUsedApplications) {
        const qsizetype dropped = applications.size() - mostUsedApplications;
        applications.remove(0, dropped);
        times.remove(0, dropped);
    }
    layer.setHorizontalLabels(DiagramApplicationUsage::namesOfApplications(applications));
    layer.setHorizontalValues(times);
    setTimeIntervalRuler(layer, times);
    return true;
}

bool AxesDiagramController::configureTemperatureHistogramLayer(AxesDiagramLayer& layer)
{
    const DiagramWeather weather(*diagram());
    float minimum = 0;
    float maximum = 0;
    weather.weatherTempMin(&minimum, &maximum, dataFrom(), dataTo());
    const float low = std::floor(std::isfinite(minimum) ? minimum : 0.0f);
    const float high = std::ceil(std::isfinite(maximum) ? maximum : 0.0f);
    const float step = std::max(1.0f, std::ceil((high - low) / 10.0f));

    QList<DiagramWeather::TemperatureInterval> intervals;
    QStringList labels;
    for (float t = low; t <= high; t += step) {
        intervals.append({t, t + step});
        labels.append(DiagramWeather::weatherLabelForRangeFrom(int(t), int(t + step)));
    }
    const QList<double> values = asDoubles(weather.weatherTempOccurrencesInIntervals(intervals, dataFrom(), dataTo()));
    layer.setHorizontalLabels(labels);
    layer.setHorizontalValues(values);
    setDayCountRuler(layer, values);
    return true;
}

bool AxesDiagramController::configureSplittedPeriodLayer(AxesDiagramLayer& layer)
{
    Diagram* diagram = this->diagram();
    const qint64 data = diagram->data().value_or(-1);
    if (data != Diagram::Feeling && data != Diagram::Temperature && data != Diagram::ComputerUsage)
        refuseData();
    const QList<DiagramSubPeriod> periods = DiagramSubPeriods::periodsFromDate(dataFrom(), dataTo(), diagram->splitUnit().value_or(-1));
    QStringList labels = labelsOfPeriods(periods, diagram);
    QList<double> values;
    values.reserve(periods.size());

    if (data == Diagram::Feeling) {
        values = asDoubles(DiagramFeeling(*diagram).feelingsInPeriods(diagram->diary(), DiagramPeriodBuckets(periods)));
        layer.setVerticalValues(asDoubles(DiagramFeeling::feelingRulerValues()));
        layer.setVerticalLabels(DiagramFeeling::feelingRulerLabels());
    } else if (data == Diagram::Temperature) {
        QList<std::optional<float>> means = DiagramWeather(*diagram).averageWeatherTempsInPeriods(DiagramPeriodBuckets(periods));
        if (DiagramWeather::interpolateMissingTempValues(means)) {
            for (const std::optional<float>& mean : std::as_const(means))
                values.append(double(mean.value_or(0)));
        } else {
            labels.clear();
        }
        const QList<double> ruler = AxesRuler::integerRulerValuesForValues(values, true);
        layer.setVerticalValues(ruler);
        layer.setVerticalLabels(DiagramWeather::tempLabelsForIntegerValues(ruler));
    } else {
        const DiagramComputerUsage usage(*diagram);
        for (const DiagramSubPeriod& period : periods)
            values.append(usage.computerUsageInRangeFromDate(period.first, period.last));
        setTimeIntervalRuler(layer, values);
    }
    layer.setHorizontalLabels(labels);
    layer.setHorizontalValues(values);
    return true;
}

bool AxesDiagramController::configureComputerUsageLayer(AxesDiagramLayer& layer)
{
    Diagram* diagram = this->diagram();
    const DiagramComputerUsage usage(*diagram);
    if (!diagram->splitUnit().has_value()) {
        const QList<double> sums = usage.computerUsagePerHourInRangeFromDate(periodFrom(), periodTo());
        layer.setHorizontalLabels(DiagramComputerUsage::computerUsageHourLabels());
        layer.setHorizontalValues(sums);
        setTimeIntervalRuler(layer, sums);
        return true;
    }

    const QList<DiagramComputerUsage::Span> spans = usage.spansMeetingRangeFromDate(periodFrom(), periodTo());
    if (diagram->periodType().value_or(-1) == Diagram::PeriodWholeDiary && !spans.isEmpty()) {
        setDataFrom(DateAdditions::dateWithZeroTime(spans.first().begin));
        setDataTo(DateAdditions::dateWithZeroTime(spans.last().end));
    }
    const QList<DiagramSubPeriod> periods = DiagramSubPeriods::periodsFromDate(dataFrom(), dataTo(), diagram->splitUnit().value_or(-1));
    QList<double> values;
    values.reserve(periods.size());
    // One pass over the uses: each counts in full in the first part it reaches.
    qsizetype index = 0;
    for (const DiagramSubPeriod& period : periods) {
        const QDateTime next = period.last.addDays(1);
        while (index < spans.size() && spans.at(index).end < period.first)
            ++index;
        double seconds = 0;
        while (index < spans.size() && spans.at(index).begin < next) {
            seconds += spans.at(index).seconds();
            ++index;
        }
        values.append(seconds);
    }
    layer.setHorizontalLabels(labelsOfPeriods(periods, diagram));
    layer.setHorizontalValues(values);
    setTimeIntervalRuler(layer, values);
    return true;
}
