#pragma once

#include <QMenu>
#include <QPointer>

class Place;
class PlaceElementItem;

// The menu of a place token: renames the place across the diary. A place renamed to the name of
// another place becomes that place: the other's days move to it and the other goes.
class PlaceElementItemMenu : public QMenu {
    Q_OBJECT
public:
    PlaceElementItemMenu(PlaceElementItem* item, QWidget* window);

    void rename();
    // Moves the items of every other place of the place's name to the place and deletes those
    // places; nothing is saved.
    static void mergePlacesNamedAs(Place* place);

private:
    PlaceElementItem* m_item;
    QPointer<QWidget> m_window;
};
