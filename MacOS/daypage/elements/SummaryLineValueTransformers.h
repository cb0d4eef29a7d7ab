#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

// The summary lines of the element boxes. The kinds that list items show the number of items
// they list; the box shows a kind's summary line in brackets after the kind's title. One way
// only.
class SummaryLineValueTransformer {
public:
    virtual ~SummaryLineValueTransformer() = default;
    static QMetaType transformedValueClass() { return QMetaType::fromType<QString>(); }
    static bool allowsReverseTransformation() { return false; }
    virtual QVariant transformedValue(const QVariant& value) const = 0;
};

// A list as the number of its objects ("%d"); nothing for an empty list or no list.
class CountSummaryLineValueTransformer : public SummaryLineValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override;
};

// One class per kind, so that each kind's view names its own.
class ApplicationsSummaryLineValueTransformer : public CountSummaryLineValueTransformer {};
class CalendarSummaryLineValueTransformer : public CountSummaryLineValueTransformer {};
class CameraImageSummaryLineValueTransformer : public CountSummaryLineValueTransformer {};
class ChatSummaryLineValueTransformer : public CountSummaryLineValueTransformer {};
class ScreenCaptureSummaryLineValueTransformer : public CountSummaryLineValueTransformer {};
class MailSummaryLineValueTransformer : public CountSummaryLineValueTransformer {};
class MusicSummaryLineValueTransformer : public CountSummaryLineValueTransformer {};
class NewsSummaryLineValueTransformer : public CountSummaryLineValueTransformer {};
class PersonsSummaryLineValueTransformer : public CountSummaryLineValueTransformer {};
class PlacesSummaryLineValueTransformer : public CountSummaryLineValueTransformer {};
class PhotosSummeryLineValueTransformer : public CountSummaryLineValueTransformer {};
class WebsitesSummaryLineValueTransformer : public CountSummaryLineValueTransformer {};
class TopicsSummaryLineValueTransformer : public CountSummaryLineValueTransformer {};

// The box's own: a summary line as "(line)"; nothing for no line or an empty one.
class ElementContainerSummaryLineValueTransformer : public SummaryLineValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const override;
};
