#include "SelectionViewItemRows.h"

#include "DiagramSheetEditing.h"
#include "SelectionViewBookmarkEditSheetController.h"
#include "SelectionViewSearchEditSheetController.h"
#include "SelectionViewTable.h"

#include "Core/images/ImageSizeHelper.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Bookmark.h"
#include "Core/model/Diagram.h"
#include "Core/model/Diary.h"
#include "Core/model/PredicateSearch.h"
#include "MacOS/shell/neighbours/Neighbours.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "platform/appkit/Beep.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>

namespace {

const QString dateKey = QStringLiteral("Date");
const QString diagramViewControllerClass = QStringLiteral("DiagramViewController");
const QString searchViewControllerClass = QStringLiteral("SearchViewController");

// The search icon: a magnifying glass, dark or (on the selection) white.
QImage drawSearchIcon(const QColor& color)
{
    QImage image(30, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 3.5));
    painter.drawEllipse(QRectF(4, 4, 15, 15));
    painter.setPen(QPen(color, 5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(18, 18), QPointF(26, 26));
    return image;
}

// The bookmark icon: a ribbon with a notch.
QImage drawBookmarkIcon()
{
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath ribbon;
    ribbon.moveTo(8, 2);
    ribbon.lineTo(24, 2);
    ribbon.lineTo(24, 30);
    ribbon.lineTo(16, 22);
    ribbon.lineTo(8, 30);
    ribbon.closeSubpath();
    painter.fillPath(ribbon, QColor(200, 45, 40));
    painter.setPen(QPen(QColor(130, 25, 20), 1.5));
    painter.drawPath(ribbon);
    return image;
}

} // namespace

SelectionViewItemRow::SelectionViewItemRow(SelectionViewTable* view, store::ManagedObject* object)
    : SelectionViewRow(view)
    , m_object(object)
{
    setHeight(itemRowHeight);
}

void SelectionViewItemRow::dispose()
{
    m_observations.clear();
    SelectionViewRow::dispose();
}

void SelectionViewItemRow::observeModel(const QString& key, std::function<void()> handler)
{
    m_observations.push_back(m_object->observe(key, [handler = std::move(handler)](const store::Change&) { handler(); }));
}

SelectionViewItemRow::Title SelectionViewItemRow::nameOrPlaceholder(const QString& name) const
{
    if (name.trimmed().isEmpty())
        return {LocalizationAdditions::localizedStringForKey(this, QStringLiteral("no name")), true};
    return {name, false};
}

void SelectionViewItemRow::beginSheet(std::unique_ptr<SheetViewController> sheet)
{
    if (m_sheet)
        return;
    if (!sheet || !view()) {
        appkit::beep();
        return;
    }
    m_sheet = sheet.get();
    // The row may have been rebuilt away by the time the sheet ends.
    SheetManager::currentSheetManager().beginSheet(sheet.release(), view()->window(), [row = QPointer<SelectionViewItemRow>(this)](SheetViewController*, int, void*) {
        if (row)
            row->m_sheet = nullptr;
    });
}

void SelectionViewItemRow::drawWithFrame(QPainter& painter, const QRectF& frame) const
{
    const double box = iconBox();
    const double x = frame.x() + 13;
    const double right = frame.x() + frame.width();
    painter.save();
    const QImage image = icon();
    if (!image.isNull()) {
        const QSizeF size = ImageSizeHelper::proportionallyScaleDownSize(image.size(), QSizeF(box, box));
        const QRectF iconRect(x + box / 2 - size.width() / 2, frame.y() + frame.height() / 2 - size.height() / 2, size.width(), size.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(iconRect, image);
    }
    const QRectF titleRect(x + box + 5, frame.y(), right - (x + box + 5), frame.height());
    const Title shown = title();
    const QFont font = smallControlFont(highlighted() && boldWhenHighlighted());
    painter.setFont(font);
    painter.setPen(highlighted() ? QColor(Qt::white) : shown.placeholder ? QColor(Qt::gray) : QColor(Qt::black));
    const QString text = QFontMetricsF(font).elidedText(shown.text, Qt::ElideRight, titleRect.width());
    painter.drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    painter.restore();
}

QString SelectionViewItemRow::mimeTypeForPasteBoardType(const QString& type)
{
    return QStringLiteral("application/x-lorvendale-%1").arg(type);
}

std::optional<int> SelectionViewItemRow::draggedRowIndex(const QMimeData& pasteboard, const QString& type)
{
    const QString format = mimeTypeForPasteBoardType(type);
    if (!pasteboard.hasFormat(format))
        return std::nullopt;
    bool isNumber = false;
    const int index = QString::fromUtf8(pasteboard.data(format)).toInt(&isNumber);
    return isNumber ? std::optional<int>(index) : std::nullopt;
}

bool SelectionViewItemRow::shouldStartDragRowAtIndex(int row, QMimeData& pasteboard) const
{
    // Drag data lives in this process until it is dropped: writing it cannot fail.
    pasteboard.setData(mimeTypeForPasteBoardType(pasteBoardType()), QByteArray::number(row));
    return true;
}

SelectionViewDiagramRow::SelectionViewDiagramRow(SelectionViewTable* view, Diagram* diagram)
    : SelectionViewItemRow(view, diagram)
{
    setViewDescriptor(ManagedObjectViewDescriptor::make({}, diagramViewControllerClass, diagram));
    updateIcon();
    observeModel(Diagram::displayTitleKey, [this] { setNeedsDisplay(); });
    observeModel(QStringLiteral("data"), [this] {
        updateIcon();
        setNeedsDisplay();
    });
}

Diagram* SelectionViewDiagramRow::diagram() const
{
    return static_cast<Diagram*>(modelObject());
}

void SelectionViewDiagramRow::doubleClick()
{
    beginSheet(DiagramSheetEditing::isAvailable() ? DiagramSheetEditing::makeSheet(diagram()->diary(), diagram()) : nullptr);
}

SelectionViewItemRow::Title SelectionViewDiagramRow::title() const
{
    return nameOrPlaceholder(diagram()->displayTitle());
}

void SelectionViewDiagramRow::updateIcon()
{
    m_icon = QImage();
    if (const std::optional<qint64> data = diagram()->data())
        m_icon = Diagram::imageForData(*data);
}

SelectionViewSearchRow::SelectionViewSearchRow(SelectionViewTable* view, Search* search)
    : SelectionViewItemRow(view, search)
{
    setViewDescriptor(ManagedObjectViewDescriptor::make({}, searchViewControllerClass, search));
    observeModel(Search::displayTitleKey, [this] { setNeedsDisplay(); });
}

Search* SelectionViewSearchRow::search() const
{
    return static_cast<Search*>(modelObject());
}

void SelectionViewSearchRow::doubleClick()
{
    auto* predicateSearch = dynamic_cast<PredicateSearch*>(search());
    beginSheet(predicateSearch ? std::make_unique<SelectionViewSearchEditSheetController>(predicateSearch) : nullptr);
}

SelectionViewItemRow::Title SelectionViewSearchRow::title() const
{
    return nameOrPlaceholder(search()->displayTitle());
}

QImage SelectionViewSearchRow::icon() const
{
    static const QImage normal = drawSearchIcon(QColor(90, 98, 110));
    static const QImage selected = drawSearchIcon(Qt::white);
    return highlighted() ? selected : normal;
}

SelectionViewBookmarkRow::SelectionViewBookmarkRow(SelectionViewTable* view, Bookmark* bookmark)
    : SelectionViewItemRow(view, bookmark)
{
    setViewDescriptor(ManagedObjectViewDescriptor::make({{dateKey, bookmark->date()}}, NeighbourClass::dayViewController, bookmark->diary()));
    observeModel(QStringLiteral("date"), [this] {
        viewDescriptor()->setStateValue(dateKey, this->bookmark()->date());
        setNeedsDisplay();
    });
    observeModel(QStringLiteral("title"), [this] { setNeedsDisplay(); });
}

Bookmark* SelectionViewBookmarkRow::bookmark() const
{
    return static_cast<Bookmark*>(modelObject());
}

void SelectionViewBookmarkRow::doubleClick()
{
    beginSheet(std::make_unique<SelectionViewBookmarkEditSheetController>(bookmark()));
}

SelectionViewItemRow::Title SelectionViewBookmarkRow::title() const
{
    const QString name = bookmark()->title();
    if (!name.trimmed().isEmpty())
        return {name, false};
    return {QLocale().toString(bookmark()->date().date(), QLocale::LongFormat), false};
}

QImage SelectionViewBookmarkRow::icon() const
{
    static const QImage image = drawBookmarkIcon();
    return image;
}
