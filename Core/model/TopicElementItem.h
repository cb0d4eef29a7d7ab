#pragma once

#include "DiaryObject.h"

class Topic;
class TopicElement;

// One topic on a day.
class TopicElementItem : public DiaryObject {
    STORE_ENTITY(TopicElementItem)
public:
    STORE_ATTRIBUTE(std::optional<qint64>, index, setIndex)
    STORE_TO_ONE(Topic, topic, setTopic)
    // Carried through archives; read by nothing else.
    STORE_ATTRIBUTE(qint64, type, setType)
    STORE_ATTRIBUTE(qint64, importState, setImportState)
    STORE_TO_ONE(TopicElement, element, setElement)
};
