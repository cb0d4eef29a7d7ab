#pragma once

#include <QSplitter>
#include <QSplitterHandle>

// The divider between a search page's result list and its day page: a grey gradient between two
// lines, with a round grip in the middle.
class SearchViewSplitterHandle : public QSplitterHandle {
    Q_OBJECT
public:
    SearchViewSplitterHandle(Qt::Orientation orientation, QSplitter* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The split view of a search page: the result list above, the day page below. The upper pane
// keeps its height when the page is resized.
class SearchViewSplitter : public QSplitter {
    Q_OBJECT
public:
    static constexpr int dividerThickness = 10;
    static constexpr int minimumUpperHeight = 80;
    static constexpr int maximumUpperHeight = 300;

    explicit SearchViewSplitter(QWidget* parent = nullptr);

    // Adds the two panes, the upper one held between its limits.
    void setPanes(QWidget* upper, QWidget* lower);
    int upperHeight() const;
    // Puts the divider so that the upper pane is that high, within its limits.
    void setUpperHeight(int height);

protected:
    QSplitterHandle* createHandle() override;
};
