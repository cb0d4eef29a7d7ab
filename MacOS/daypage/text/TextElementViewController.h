#pragma once

#include "MacOS/daypage/elements/ElementViewController.h"

#include "Core/dates/DiaryClock.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Range.h"
#include "platform/objectstore/Observation.h"

#include <QList>
#include <QPointer>

#include <memory>

class QLabel;
class TextConfigurationNode;
class TextElement;
class TextElementRootView;
class TextElementTextView;
class TextSaveTimer;

// The editor of the day's written entry on the page. The text is stored in the element ten
// seconds after the last edit, and at once when the page goes. The view is as tall as its text,
// so that the page scrolls, and it keeps the caret in sight inside the page. While today's
// entry is written it keeps "DateOfLastKnownText" of the text settings up to date, which the
// agent's reminder reads.
class QTextDocument;

class TextElementViewController : public ElementViewController {
    Q_OBJECT
    Q_PROPERTY(bool showEmptyTextLabel READ showEmptyTextLabel NOTIFY showEmptyTextLabelChanged)
public:
    static inline const QString nibName = QStringLiteral("TextElementView");
    static inline const QString dateOfLastKnownTextKey = QStringLiteral("DateOfLastKnownText");

    Q_INVOKABLE explicit TextElementViewController(QObject* parent = nullptr);
    ~TextElementViewController() override;

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    void highlight(const SearchHighlight::List& highlights) override;

    // Whether the hint over an empty entry shows: not while it is being edited.
    bool showEmptyTextLabel() const { return m_showEmptyTextLabel; }
    void updateShowEmptyTextLabelPropertyValue();

    void updateHeight();
    void scrollToCursor();
    void updateCursorFromSelectionRanges(const QList<foundation::Range>& ranges);

    // The end of the wait after the last edit: stores the text.
    void saveTextTimer();

    TextElementTextView* textView() const;
    TextElementRootView* rootView() const;
    bool isSavePending() const;

    // For tests: the wait before a store and the clock that says which day is today.
    void setSaveTimer(std::unique_ptr<TextSaveTimer> timer);
    void setClock(DiaryClock clock) { m_clock = std::move(clock); }

    void dispose() override;

Q_SIGNALS:
    void showEmptyTextLabelChanged(bool show);

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool isReusable() const override { return true; }
    void bindElement() override;
    void unbindElement() override;

private:
    void followTextElement();
    void showTextElement();
    // The height the text takes at the document's width, as far as it is known.
    static qreal textHeight(const QTextDocument& document);
    // Characters up to which a text is laid out whole at once (a few screens).
    static constexpr int shortTextLength = 4000;

    void textDidChange();
    void textViewDidChangeSelection();
    void loadText(bool atLoad);
    void storeText();
    // Stores what waits for the timer, if anything does.
    void storePendingText();
    void tellTextRefused(const foundation::Error& refusal);
    void applyDefaultFont();
    void updateDateOfLastKnownText();
    void willDeletedTextNotification();

    TextElement* m_textElement = nullptr;
    bool m_showEmptyTextLabel = false;
    bool m_awaked = false;
    QPointer<TextConfigurationNode> m_configuration;
    foundation::Range m_lastSelectionRange;
    qint32 m_lastKnownCursorPos = 0;
    std::unique_ptr<TextSaveTimer> m_saveTextTimer;
    QPointer<TextElementTextView> m_textView;
    QPointer<TextElementRootView> m_rootView;
    QPointer<QLabel> m_emptyTextLabel;
    store::Observation m_textObservation;
    bool m_storingText = false;
    bool m_toldTextRefused = false;
    DiaryClock m_clock;
};
