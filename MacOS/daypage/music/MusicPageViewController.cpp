#include "MusicPageViewController.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/MusicElement.h"
#include "Core/model/MusicElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/preferences/filters/ElementFilterPredicateTransformers.h"

#include <QMenu>

QVariant MailPageDurationTableColumnValueTransformer::transformedValue(const QVariant& value) const
{
    if (!value.isValid() || value.isNull())
        return QString();
    const qint64 total = value.toLongLong();
    const qint64 hours = total / 3600;
    const qint64 minutes = total % 3600 / 60;
    const qint64 seconds = total % 60;
    const QString table = QStringLiteral("MailPageDurationTableColumnValueTransformer");
    const auto part = [&table](qint64 amount, const char* label) {
        return QStringLiteral("%1 %2").arg(amount).arg(LocalizationAdditions::localizedStringForKey(QString::fromLatin1(label), table));
    };
    if (hours > 0)
        return part(hours, "Hours") + QStringLiteral(", ") + part(minutes, "Minutes");
    if (minutes > 0)
        return part(minutes, "Minutes") + QStringLiteral(", ") + part(seconds, "Seconds");
    if (seconds > 0)
        return part(seconds, "Seconds");
    return QString();
}

MusicPageViewController::MusicPageViewController(QObject* parent)
    : ListElementViewController(parent)
{
}

MusicPageViewController::~MusicPageViewController() = default;

bool MusicPageViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    ElementInfo* info = ElementInfo::elementInfoForElementClass(&MusicElement::staticEntityClass());
    m_configuration = info ? qobject_cast<MusicConfiguration*>(info->configuration()) : nullptr;
    if (!m_configuration)
        log(QStringLiteral("missing music configuration"));
    return ElementViewController::initWithDescriptor(descriptor, QStringLiteral("MusicPageView"));
}

MusicElement* MusicPageViewController::musicElement() const
{
    return dynamic_cast<MusicElement*>(element());
}

QWidget* MusicPageViewController::loadView()
{
    ContainerView* container = makeContainerView();
    const auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    m_tableView = new MusicPageTableView;
    const QList<appkit::TableColumn> columns{
        {QStringLiteral("song"), text("ColumnSong"), appkit::TableColumn::keyPath(QStringLiteral("song")), store::SortDescriptor{QStringLiteral("song")}, 0},
        {QStringLiteral("interpret"), text("ColumnInterpret"), appkit::TableColumn::keyPath(QStringLiteral("interpret")), store::SortDescriptor{QStringLiteral("interpret")}, 0},
        {QStringLiteral("album"), text("ColumnAlbum"), appkit::TableColumn::keyPath(QStringLiteral("album")), store::SortDescriptor{QStringLiteral("album")}, 0},
        {QStringLiteral("duration"), text("ColumnDuration"),
         appkit::TableColumn::keyPath(QStringLiteral("duration"), [](const QVariant& seconds) { return MailPageDurationTableColumnValueTransformer().transformedValue(seconds); }),
         store::SortDescriptor{QStringLiteral("duration"), false}, 140},
    };
    m_scrollView = makeTableView(m_tableView, columns, 0);
    m_emptyView = makeEmptyView(QStringLiteral("EmptyView"));
    m_tableView->setDeleteAction([this] { deleteSelectedItems(); });
    auto* menu = new QMenu(m_tableView);
    menu->addAction(text("MenuDelete"), this, &MusicPageViewController::deleteSelectedItems);
    m_tableView->setContextMenu(menu);
    return container;
}

void MusicPageViewController::viewDidLoad()
{
    applyMinimumDuration();
    if (m_configuration) {
        m_settingObservation = connect(m_configuration, &ConfigurationNode::valueChanged, this, [this](const QString& property) {
            if (property == QLatin1String("minimumSeconds"))
                applyMinimumDuration();
        });
    }
    bindElement();
    setAwaked();
}

void MusicPageViewController::bindElement()
{
    bindItems(ItemsElement::defaultItemsKey, std::make_unique<MusicSummaryLineValueTransformer>());
    updateVisibleView();
}

void MusicPageViewController::applyMinimumDuration()
{
    const QVariant minimum = m_configuration ? QVariant(qlonglong(m_configuration->minimumSeconds())) : QVariant();
    arrayController()->setFilterPredicate(MusicMunimumDurationFilterPredicateTransformer().transformedValue(minimum));
}

QWidget* MusicPageViewController::chooseVisibleView() const
{
    return arrayController()->arrangedObjects().isEmpty() ? m_emptyView.data() : m_scrollView.data();
}

void MusicPageViewController::deleteSelectedItems()
{
    confirmDeletion(this, arrayController()->selectedObjects(), &MusicPageViewController::deleteSelectedItemsWithoutWarning);
}

void MusicPageViewController::deleteSelectedItemsWithoutWarning()
{
    deleteSelectedItemsBetweenSaves(QStringLiteral("music items"));
}

void MusicPageViewController::dispose()
{
    disconnect(m_settingObservation);
    ListElementViewController::dispose();
}
