#pragma once

#include "Element.h"
#include "IndexedObject.h"

#include "platform/appkit/AttributedText.h"
#include "platform/foundation/Error.h"

// What the user writes on a day: one rich text, stored as RTF in `textData`. Empty when the
// text has no characters (a blank counts). Data that cannot be read are never empty and are
// never overwritten by a new text: they may still hold what the user wrote.
class TextElement : public Element, public IndexedObject {
    STORE_ENTITY(TextElement)
public:
    // Posted with the element before deleteContents clears the text, so that an editor showing
    // it can stop editing first.
    static inline const QString willDeleteTextNotification = QStringLiteral("TextElementWillDeletedText");
    static inline const QString textKey = QStringLiteral("text");
    static inline const QString textDataKey = QStringLiteral("textData");

    STORE_ATTRIBUTE(std::optional<qint64>, searchIndexID, setSearchIndexID)
    STORE_ATTRIBUTE(qint64, importState, setImportState)
    INDEXED_TO_ONE(Day, day, setDay)

    QByteArray textData() const { return attributeValue<QByteArray>(textDataKey); }
    // Stores the data, marks the element for the index and updates its emptiness.
    void setTextData(const QByteArray& data);

    // The text read from `textData`; an empty text when it cannot be read.
    appkit::AttributedText text() const;
    // False, with the reason (logged when none is asked for), and the stored text kept, when the
    // stored data cannot be read or the text would be too large to be read back.
    bool setText(const appkit::AttributedText& text, foundation::Error* error = nullptr);
    bool setText(const QTextDocument& document, foundation::Error* error = nullptr)
    {
        return setText(appkit::AttributedText::fromDocument(document), error);
    }
    // Whether `textData` holds a text: none at all, or rich text that can be read.
    bool isTextReadable() const;
    // For an editor that loaded the stored text, so it is known to be readable: stores the
    // editor's document without a copy. False, with the reason, and the stored text kept, when
    // the text would be too large to be read back.
    bool storeEditedText(const QTextDocument& document, foundation::Error* error = nullptr)
    {
        return replaceReadableText(document, error);
    }

    // True for no data and a text without characters; data that are no readable text are not
    // empty.
    static bool isEmptyString(const QByteArray& data);
    bool calculateIsEmpty() override;
    void deleteContents() override;
    // The searched text when the entry contains it (exactly, case and all).
    QVariant highlightsForPredicate(const store::Predicate& predicate) override;

protected:
    void awakeFromInsert() override;
    QVariant derivedValue(const QString& key) const override;

private:
    // What setText does once the stored text is known to be readable, so it is not read twice.
    bool replaceReadableText(const QTextDocument& document, foundation::Error* error = nullptr);
};
