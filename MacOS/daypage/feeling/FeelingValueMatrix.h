#pragma once

#include <QList>
#include <QWidget>

#include <optional>

class FeelingValueButtonCell;

// A row of the five faces, tagged -2 to 2, of which at most one is chosen. A click chooses the
// face and tells its tag; whoever shows the row decides what the choice does.
class FeelingValueMatrix : public QWidget {
    Q_OBJECT
public:
    explicit FeelingValueMatrix(QWidget* parent = nullptr);

    const QList<FeelingValueButtonCell*>& cells() const { return m_cells; }
    FeelingValueButtonCell* cellWithTag(int tag) const;

    // The chosen face's tag; none when no face is chosen.
    std::optional<int> selectedTag() const;
    // Chooses the face of the tag; none, or a tag without a face, chooses none.
    void selectCellWithTag(std::optional<int> tag);
    void deselectAllCells() { selectCellWithTag(std::nullopt); }

    QSize sizeHint() const override;

Q_SIGNALS:
    // A face was clicked, and is now the chosen one.
    void cellClicked(int tag);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QList<FeelingValueButtonCell*> m_cells;
};
