#pragma once

#include <QComboBox>
#include <QImage>

#include <optional>

namespace appkit {

// A pop-up menu of items, each with a title, an optional image and a tag by which the program
// knows it. Items can be disabled one by one; a disabled item cannot be chosen. The selection
// may be empty.
class PopUpButton : public QComboBox {
    Q_OBJECT
public:
    explicit PopUpButton(QWidget* parent = nullptr);

    void addItemWithTag(const QString& title, qint64 tag, const QImage& image = {});

    qint64 tagOfItem(int index) const;
    // The index of the first item with the tag; -1 when there is none.
    int indexOfItemWithTag(qint64 tag) const;
    // False, and the selection unchanged, when no item has the tag.
    bool selectItemWithTag(qint64 tag);
    // None while nothing is selected.
    std::optional<qint64> selectedTag() const;
    void clearSelection() { setCurrentIndex(-1); }

    bool isItemEnabled(int index) const;
    void setItemEnabled(int index, bool enabled);
    // The first enabled item in menu order; -1 when every item is disabled.
    int firstEnabledIndex() const;
};

} // namespace appkit
