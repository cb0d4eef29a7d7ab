#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/search/SearchHighlight.h"
#include "platform/appkit/ViewController.h"

#include <QMetaObject>
#include <QPointer>

class ContainerView;
class Element;
class ElementContainerView;
class ElementInfo;
class ElementViewController;
class LayoutManager;

// The box around one element of a day page: a title bar with the kind's icon, title and
// summary line, and below it the view of the kind's view controller, made from the registry of
// element kinds. When that view cannot be made the box shows an error view in its place and
// the page goes on. The box is 35 points higher than the element's view and follows its height.
class ElementContainerViewController : public appkit::ViewController, public LoggingAdditions {
    Q_OBJECT
public:
    ElementContainerViewController(ElementInfo* elementInfo, Element* element, QObject* parent = nullptr);
    ~ElementContainerViewController() override;

    Element* element() const { return m_element; }
    ElementInfo* elementInfo() const { return m_elementInfo; }

    // A box for a printout: set before the view loads.
    bool isPrinting() const { return m_printing; }
    void setIsPrinting(bool printing) { m_printing = printing; }
    // The width the box will have, when known before its view loads: its element view is made
    // at that width rather than laid out once more when the box gets it.
    void setInitialWidth(int width) { m_initialWidth = width; }

    const SearchHighlight::List& highlights() const { return m_highlights; }
    // Hands the hits on the element to its view; the same hits again change nothing.
    void setHighlights(const SearchHighlight::List& highlights);

    // Lets go of the element, keeping the box and, where the kind allows, its element view for
    // another element of the same kind (showElement()); false when the box cannot be reused.
    bool releaseElementForReuse();
    // After releaseElementForReuse(): shows the element, with nothing left of the one before.
    bool showElement(Element* element);

    // Pulses the title bar once.
    void flash();
    void updateHeight();

    ElementContainerView* containerView() const;
    ContainerView* elementContainer() const;
    ContainerView* toolbarContainer() const;
    // The element's view controller, or the error view's when it could not be made; none when
    // the container made nothing.
    appkit::ViewController* elementViewController() const;

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void showElementView();
    void wireElementView();
    void showToolbarView(QWidget* toolbarView);
    void showError(const foundation::Exception& exception);
    void containerViewFrameDidChange();

    Element* m_element;
    ElementInfo* m_elementInfo;
    bool m_printing = false;
    int m_initialWidth = 0;
    bool m_awaked = false;
    bool m_toolbarConstrained = false;
    SearchHighlight::List m_highlights;
    LayoutManager* m_layoutManager = nullptr;
    QMetaObject::Connection m_subtitleBinding;
    QMetaObject::Connection m_containerFrameObservation;
    QPointer<ElementContainerView> m_view;
};
