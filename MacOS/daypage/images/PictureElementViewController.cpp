#include "PictureElementViewController.h"

#include "PictureEmptyTextField.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Element.h"
#include "Core/model/ItemsElement.h"
#include "MacOS/shell/views/ContainerView.h"

#include <QHBoxLayout>

#include <algorithm>

PictureElementViewController::PictureElementViewController(PictureKind kind, QObject* parent)
    : ListElementViewController(parent)
    , m_kind(kind)
{
}

PictureElementViewController::~PictureElementViewController() = default;

PictureEmptyTextField* PictureElementViewController::makeEmptyField(const QString& textKey)
{
    auto* field = new PictureEmptyTextField(LocalizationAdditions::localizedStringForKey(this, textKey), m_draggingDestination.get());
    keepEmptyView(field, textKey);
    return field;
}

QWidget* PictureElementViewController::loadView()
{
    ContainerView* container = makeContainerView();
    m_imageBrowser = new PictureBrowser(m_kind, *arrayController());
    m_imageBrowser->resize(400, m_imageBrowser->requiredHeight(400));
    keepView(m_imageBrowser);
    m_draggingDestination = std::make_unique<PictureDraggingDestination>(m_kind, element(), m_imageBrowser);
    m_imageBrowser->setDraggingDestination(m_draggingDestination.get());
    m_emptyViewToday = makeEmptyField(QStringLiteral("EmptyViewToday"));
    m_emptyViewOther = makeEmptyField(QStringLiteral("EmptyViewOther"));
    m_addingControls = makeAddingControls();
    if (m_addingControls) {
        m_toolbarHolder = new QWidget;
        auto* layout = new QHBoxLayout(m_toolbarHolder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_addingControls);
        setToolbarView(m_toolbarHolder);
    }
    return container;
}

void PictureElementViewController::viewDidLoad()
{
    arrayController()->setAvoidsEmptySelection(false);
    arrayController()->setSelectsInsertedObjects(false);
    arrayController()->setSortDescriptors(sortDescriptors());
    // The browser's selection and drags work by index: it follows each change at once.
    arrayController()->setDefersChanges(false);
    // Thumbnails come as they are drawn; a printout needs them all at once.
    m_imageBrowser->setLazyImageLoading(!isPrinting());
    m_imageBrowser->setImageWidth(100.0f);
    m_imageBrowser->setAllowsReordering(true);
    m_reloadConnection = connect(arrayController(), &appkit::ArrayController::arrangedObjectsChanged, m_imageBrowser, &KSImageBrowser::reloadData);
    bindElement();
    setAwaked();
}

void PictureElementViewController::bindElement()
{
    if (addsOnlyToday())
        watchCurrentDay();
    updateAddingControls();
    bindItems(ItemsElement::defaultItemsKey, makeSummaryLineTransformer());
    m_imageBrowser->reloadData();
    updateVisibleView();
}

void PictureElementViewController::unbindElement()
{
    ListElementViewController::unbindElement();
    if (m_imageBrowser)
        m_imageBrowser->reloadData();
}

bool PictureElementViewController::showsToday() const
{
    const QDateTime date = elementDate();
    return date.isValid() && dayDetector().isCurrentDay(date);
}

void PictureElementViewController::updateAddingControls()
{
    if (!m_addingControls)
        return;
    m_addingControls->setVisible(!isPrinting() && (!addsOnlyToday() || showsToday()));
    fitToolbar();
}

void PictureElementViewController::fitToolbar()
{
    if (!m_toolbarHolder || !m_addingControls)
        return;
    const QSize size = addingControlsShown() ? m_addingControls->sizeHint() : QSize(0, m_toolbarHolder->height());
    m_toolbarHolder->setFixedWidth(size.width());
    m_toolbarHolder->resize(size.width(), std::max(size.height(), m_toolbarHolder->height()));
}

QWidget* PictureElementViewController::emptyView(bool today, bool printing) const
{
    return today && !printing ? m_emptyViewToday.data() : m_emptyViewOther.data();
}

QWidget* PictureElementViewController::chooseVisibleView() const
{
    if (element() && !element()->isEmpty())
        return m_imageBrowser;
    return emptyView(showsToday(), isPrinting());
}

void PictureElementViewController::currentDayDetectorChangedForDay(CurrentDayDetector& detector, const QDateTime& day)
{
    updateAddingControls();
    ListElementViewController::currentDayDetectorChangedForDay(detector, day);
}

void PictureElementViewController::dispose()
{
    if (isAwaked()) {
        disconnect(m_reloadConnection);
        if (m_imageBrowser) {
            m_imageBrowser->dispose();
            m_imageBrowser->reloadData();
        }
    }
    ListElementViewController::dispose();
}
