#include "ElementViewController.h"

#include "Core/model/Element.h"
#include "MacOS/shell/entry/DiaryApplication.h"

#include <QAbstractScrollArea>
#include <QScrollArea>
#include <QStringList>
#include <QWidget>

namespace {

bool printingOf(const ManagedObjectViewDescriptor& descriptor)
{
    const QVariant printing = descriptor.stateValue(ElementViewController::printingKey);
    return printing.typeId() == QMetaType::Bool && printing.toBool();
}

} // namespace

ElementViewController::ElementViewController(QObject* parent)
    : appkit::ViewController(parent)
{
}

ElementViewController::~ElementViewController() = default;

bool ElementViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    return initWithDescriptor(descriptor, QString());
}

bool ElementViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor, const QString& nibName)
{
    m_descriptor = std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(descriptor);
    if (!m_descriptor)
        return false;
    m_element = dynamic_cast<Element*>(m_descriptor->object());
    m_printing = printingOf(*m_descriptor);
    setRepresentedObject(QVariant::fromValue(static_cast<store::ManagedObject*>(m_element)));
    setNibName(nibName);
    view();
    return true;
}

bool ElementViewController::releaseElementForReuse()
{
    if (!isReusable() || !m_element || m_printing || !isViewLoaded())
        return false;
    highlight({});
    unbindElement();
    m_element = nullptr;
    setRepresentedObject(QVariant());
    setSummaryLine(QString());
    return true;
}

bool ElementViewController::showDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    auto managed = std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(descriptor);
    auto* element = managed ? dynamic_cast<Element*>(managed->object()) : nullptr;
    if (!isReusable() || m_element || !element || printingOf(*managed) != m_printing)
        return false;
    m_descriptor = managed;
    m_element = element;
    setRepresentedObject(QVariant::fromValue(static_cast<store::ManagedObject*>(m_element)));
    bindElement();
    return true;
}

void ElementViewController::setSummaryLine(const QString& summaryLine)
{
    if (summaryLine == m_summaryLine && summaryLine.isNull() == m_summaryLine.isNull())
        return;
    m_summaryLine = summaryLine;
    Q_EMIT summaryLineChanged(m_summaryLine);
}

void ElementViewController::setToolbarView(QWidget* view)
{
    m_toolbarView = view;
    if (view)
        adoptView(view);
}

void ElementViewController::highlight(const SearchHighlight::List& highlights)
{
    if (!highlights.isEmpty())
        error(QStringLiteral("highlighting not implemented: %@"), describeHighlights(highlights));
}

bool ElementViewController::presentError(const foundation::Error& error)
{
    return DiaryApplication::presentErrorOfView(error);
}

void ElementViewController::scrollToLocation(const QPoint& point, QWidget* view)
{
    if (!view)
        return;
    QScrollArea* outermost = nullptr;
    for (QWidget* ancestor = view->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (auto* area = qobject_cast<QScrollArea*>(ancestor))
            outermost = area;
    }
    QWidget* document = outermost ? outermost->widget() : nullptr;
    if (!document || !document->isAncestorOf(view))
        return;
    const QPoint inDocument = view->mapTo(document, point);
    outermost->ensureVisible(inDocument.x(), inDocument.y(), 50, 50);
}

void ElementViewController::dispose()
{
    appkit::ViewController::dispose();
}

QString describeHighlights(const SearchHighlight::List& highlights)
{
    QStringList parts;
    for (const SearchHighlight::Pointer& highlight : highlights)
        parts.append(highlight ? highlight->description() : QStringLiteral("(null)"));
    return QStringLiteral("(") + parts.join(QStringLiteral(", ")) + QStringLiteral(")");
}
