#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/search/SearchHighlight.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "platform/appkit/ViewController.h"
#include "platform/foundation/Error.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

class Element;

// The base of the view controllers of the element kinds on a day page. A box makes one through
// initWithDescriptor() from a descriptor whose object is the element and whose view state says
// whether the view is for a printout ("Printing"). A kind's controller builds its view in
// loadView() from its own interface name, may offer a small toolbar view that the box shows in
// its title bar, keeps a short summary line that the box shows after the kind's title, and
// marks the hits of a search on its element in highlight().
class ElementViewController : public appkit::ViewController, public DescriptorInitializable, public LoggingAdditions {
    Q_OBJECT
    Q_PROPERTY(QString summaryLine READ summaryLine WRITE setSummaryLine NOTIFY summaryLineChanged)
public:
    static inline const QString printingKey = QStringLiteral("Printing");

    Q_INVOKABLE explicit ElementViewController(QObject* parent = nullptr);
    ~ElementViewController() override;

    // Each kind's controller overrides this to call the form below with its interface name;
    // the base shows an empty view.
    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    ManagedObjectViewDescriptor::Pointer descriptor() const { return m_descriptor; }
    // The element shown: the descriptor's object.
    Element* element() const { return m_element; }
    bool isPrinting() const { return m_printing; }
    // Controls that the box shows at the right of its title bar; none unless the kind has any.
    QWidget* toolbarView() const { return m_toolbarView; }

    QString summaryLine() const { return m_summaryLine; }
    void setSummaryLine(const QString& summaryLine);

    // Marks the hits of a search on the element; an empty list clears them. Kinds that show
    // hits override it.
    virtual void highlight(const SearchHighlight::List& highlights);

    // Lets go of the element and keeps the view, so that showDescriptor() can show another
    // element of the kind in it; false when the kind's view cannot be reused or is printed.
    bool releaseElementForReuse();
    // After releaseElementForReuse(): shows the descriptor's element as a new controller would.
    bool showDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    // Shows the error to the user through the application; true when it was recovered from.
    static bool presentError(const foundation::Error& error);

    // Scrolls the page so that the point, in the view's coordinates, shows with a margin of 50
    // around it: the outermost scroll area around the view does the scrolling.
    static void scrollToLocation(const QPoint& point, QWidget* view);

    void dispose() override;

Q_SIGNALS:
    void summaryLineChanged(const QString& summaryLine);

protected:
    // Keeps the descriptor and its element, reads "Printing" and builds the view from the
    // interface of that name. Exceptions of the view's making pass to the caller.
    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor, const QString& nibName);
    void setToolbarView(QWidget* view);

    // Kinds whose view can show one element after another answer true and split what ties the
    // view to its element into the two operations below: bindElement() when the view loaded and
    // for every element shown after, unbindElement() when the element goes, also at dispose.
    // Nothing of an element may be left in the view after unbindElement().
    virtual bool isReusable() const { return false; }
    virtual void bindElement() {}
    virtual void unbindElement() {}

private:
    ManagedObjectViewDescriptor::Pointer m_descriptor;
    Element* m_element = nullptr;
    bool m_printing = false;
    QPointer<QWidget> m_toolbarView;
    QString m_summaryLine;
};

// The text of a list of highlights in a log line.
QString describeHighlights(const SearchHighlight::List& highlights);
