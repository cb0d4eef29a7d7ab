#pragma once

#include "MacOS/shell/views/ContainerView.h"

#include <QObject>
#include <QPushButton>
#include <QWidget>

#include <memory>

class Element;

namespace daypagetest {

// An element's view shown in a window of its own, made from a descriptor as a box makes it.
class ShownElementView {
public:
    ShownElementView(const QString& controllerClassName, Element* element, bool printing = false);
    ~ShownElementView();

    template <class Controller>
    Controller* controller() const
    {
        return qobject_cast<Controller*>(m_container->currentViewController());
    }
    QWidget* window() const { return m_window.get(); }

private:
    std::unique_ptr<QWidget> m_window;
    ContainerView* m_container = nullptr;
};

// The button of that title on the sheet that the window shows; none when none shows.
QPushButton* sheetButton(const QWidget* window, const QString& title);

// Counts the progress sheets that come up while it lives.
class ProgressSheetCounter : public QObject {
public:
    ProgressSheetCounter();
    ~ProgressSheetCounter() override;
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace daypagetest
