#pragma once

#include "DiaryObject.h"

class Diary;
class Element;
class TextElement;
class MailElement;
class ChatElement;
class CalendarElement;
class NewsElement;
class WebsitesElement;
class CameraImageElement;
class ScreenCaptureElement;
class PhotoElement;
class ApplicationsUsageElement;
class ComputerUsageElement;
class WeatherElement;
class FeelingElement;
class MusicElement;
class TopicElement;
class PlaceElement;
class PersonsElement;

// One calendar day of the diary, identified by its diary date at midnight. It holds at most
// one element of each kind, made when first asked for. While views show the day they hold a
// use count; when the last lets go, the day removes itself if it holds nothing, otherwise the
// elements that stayed empty.
class Day : public DiaryObject {
    STORE_ENTITY(Day)
public:
    STORE_ATTRIBUTE(QDateTime, date, setDate)
    STORE_TO_ONE(Diary, diary, setDiary)
    STORE_TO_MANY(Element, elements, Elements)

    // How many views show the day now; never stored, so 0 after every load.
    qint64 useCount() const { return m_useCount; }
    void incrementUseCount();
    // At zero the day cleans up after itself (deleteSelfOrElementsIfEmpty).
    void decrementUseCount();

    // True when every element is empty, also when there is none.
    bool isEmpty();
    void deleteEmptyElements();
    // Deletes the day when all its elements are empty, otherwise its empty elements.
    void deleteSelfOrElementsIfEmpty();
    // Adds an element for each kind of the page layout that the day lacks.
    void createMissingDefaultElements();
    // The day's text entry on one line; null without a text element.
    QString textSummary();

    // Element access (DayElementAccess.cpp). Each accessor answers the day's element of its
    // kind and makes it when missing; the "OnlyIfExists" forms with the flag set make nothing
    // and answer null instead. They are templates only so that this header needs no kind's
    // header: a caller includes the header of the kind it asks for.
    template <class Kind = TextElement>
    Kind* textElement() { return elementOfKind<Kind>(); }
    template <class Kind = TextElement>
    Kind* textElementOnlyIfExists(bool onlyIfExists) { return elementOfKind<Kind>(onlyIfExists ? Creation::OnlyIfExists : Creation::CreateIfMissing); }
    template <class Kind = MailElement>
    Kind* mailElement() { return elementOfKind<Kind>(); }
    template <class Kind = ChatElement>
    Kind* chatElement() { return elementOfKind<Kind>(); }
    template <class Kind = CalendarElement>
    Kind* calendarElement() { return elementOfKind<Kind>(); }
    template <class Kind = NewsElement>
    Kind* newsElement() { return elementOfKind<Kind>(); }
    template <class Kind = WebsitesElement>
    Kind* websitesElement() { return elementOfKind<Kind>(); }
    template <class Kind = WebsitesElement>
    Kind* websitesElementOnlyIfExists(bool onlyIfExists) { return elementOfKind<Kind>(onlyIfExists ? Creation::OnlyIfExists : Creation::CreateIfMissing); }
    template <class Kind = CameraImageElement>
    Kind* cameraImageElement() { return elementOfKind<Kind>(); }
    template <class Kind = ScreenCaptureElement>
    Kind* screenCaptureElement() { return elementOfKind<Kind>(Creation::CreateIfMissing, FetchFailure::UnableToFetchElement); }
    template <class Kind = PhotoElement>
    Kind* photoElement() { return elementOfKind<Kind>(); }
    template <class Kind = ApplicationsUsageElement>
    Kind* applicationsUsageElement() { return elementOfKind<Kind>(Creation::CreateIfMissing, FetchFailure::UnableToFetchElement); }
    template <class Kind = ComputerUsageElement>
    Kind* computerUsageElement() { return elementOfKind<Kind>(); }
    template <class Kind = WeatherElement>
    Kind* weatherElement() { return elementOfKind<Kind>(); }
    template <class Kind = FeelingElement>
    Kind* feelingElement() { return elementOfKind<Kind>(); }
    template <class Kind = MusicElement>
    Kind* musicElement() { return elementOfKind<Kind>(); }
    template <class Kind = TopicElement>
    Kind* topicElement() { return elementOfKind<Kind>(); }
    template <class Kind = PlaceElement>
    Kind* placesElement() { return elementOfKind<Kind>(); }
    template <class Kind = PersonsElement>
    Kind* personsElement() { return elementOfKind<Kind>(); }

    enum class Creation { CreateIfMissing, OnlyIfExists };
    // How a failed fetch is raised: "fetch error: ..." or "unable to fetch element".
    enum class FetchFailure { FetchError, UnableToFetchElement };
    // The day's element of exactly that class; raises when the store cannot answer.
    Element* elementOfClass(const store::EntityClass& kind, Creation creation = Creation::CreateIfMissing,
                            FetchFailure failure = FetchFailure::FetchError);

protected:
    // A day that views show keeps their count.
    bool hasUnstoredState() const override { return m_useCount != 0 || DiaryObject::hasUnstoredState(); }

private:
    template <class Kind>
    Kind* elementOfKind(Creation creation = Creation::CreateIfMissing, FetchFailure failure = FetchFailure::FetchError)
    {
        // Objects of a kind's entity are made of the kind's class.
        return static_cast<Kind*>(elementOfClass(Kind::staticEntityClass(), creation, failure));
    }
    QList<Element*> emptyElements();

    qint64 m_useCount = 0;
};
