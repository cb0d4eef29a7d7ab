#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class ListView;

// The base of item views that show whether they are selected and know their place in their
// list: a selected item is filled with the selection colour beneath its subviews, strong while
// its list has the keyboard, pale otherwise.
class ListItemView : public QWidget {
    Q_OBJECT
public:
    explicit ListItemView(QWidget* parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    bool isSelected() const { return m_isSelected; }
    // Only stores the flag; the list redraws.
    void setIsSelected(bool selected) { m_isSelected = selected; }
    ListView* listView() const { return m_listView; }
    void setListView(ListView* list) { m_listView = list; }

    QColor activeOverlayColor() const { return m_activeOverlayColor; }
    QColor inactiveOverlayColor() const { return m_inactiveOverlayColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_index = 0;
    bool m_isSelected = false;
    QColor m_activeOverlayColor;
    QColor m_inactiveOverlayColor;
    QPointer<ListView> m_listView;
};
