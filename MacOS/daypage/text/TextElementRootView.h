#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

class TextElementTextView;

// The ground of the text entry: white, with a yellow rounded mark behind every place where a
// searched term occurs. The text view lies on top of it, as large as it is.
class TextElementRootView : public QWidget {
    Q_OBJECT
public:
    explicit TextElementRootView(QWidget* parent = nullptr);

    TextElementTextView* textView() const { return m_textView; }
    // Takes the text view as its child and keeps it as large as itself.
    void setTextView(TextElementTextView* textView);

    // The searched terms to mark; none removes every mark.
    const QStringList& highlights() const { return m_highlights; }
    void setHighlights(const QStringList& terms);

    // Called after every edit: the marks move with the words.
    void textDidChange();
    void updateRects();

    // The marked areas, one per occurrence, in this view's coordinates.
    const QList<QRect>& rects() const { return m_rects; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void frameChanged();
    QList<QRect> occurrenceRects() const;

    QPointer<TextElementTextView> m_textView;
    QStringList m_highlights;
    QList<QRect> m_rects;
};
