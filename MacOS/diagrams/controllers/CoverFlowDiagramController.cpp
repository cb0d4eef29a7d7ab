#include "CoverFlowDiagramController.h"

#include "MacOS/diagrams/layers/NotEnoughDataDiagramLayer.h"
#include "MacOS/diagrams/periods/DiagramPeriodStrings.h"
#include "MacOS/diagrams/queries/DiagramImages.h"

#include "Core/model/Diagram.h"
#include "Core/model/File.h"

DiagramLayer* CoverFlowDiagramController::createLayer()
{
    auto layer = std::make_unique<FlowDiagramLayer>();
    const DiagramImages::Kind* kind = DiagramImages::kindForData(diagram()->data().value_or(-1));
    if (!kind)
        raiseUnsupportedData();
    const DiagramImages images(*diagram());
    if (diagram()->periodType() == Diagram::PeriodWholeDiary) {
        QDateTime first;
        QDateTime last;
        if (images.entireDateRange(*kind, &first, &last)) {
            setDataFrom(first);
            setDataTo(last);
        }
    }
    m_items = images.itemsInPeriod(*kind, dataFrom(), dataTo());
    if (m_items.isEmpty())
        return new NotEnoughDataDiagramLayer;
    layer->setFlowDelegate(this);
    layer->setDataSource(this);
    layer->reloadData();
    return layer.release();
}

void CoverFlowDiagramController::raiseUnsupportedData() const
{
    throwError(QStringLiteral("diagram data '%@' not supported"), Diagram::stringForData(diagram()->data().value_or(-1)));
}

int CoverFlowDiagramController::flowDiagramLayerNumberOfItems()
{
    return int(m_items.size());
}

QString CoverFlowDiagramController::flowDiagramLayerGetImagePathAtIndex(int index)
{
    if (!DiagramImages::kindForData(diagram()->data().value_or(-1)))
        raiseUnsupportedData();
    auto* file = index >= 0 && index < m_items.size() ? dynamic_cast<File*>(m_items.at(index)->toOne(QStringLiteral("file"))) : nullptr;
    return file ? file->fullPath() : QString();
}

QString CoverFlowDiagramController::flowDiagramPlaceholderImagePath()
{
    return placeholderResource;
}

QString CoverFlowDiagramController::flowDiagramTitleAtIndex(int index)
{
    if (!DiagramImages::kindForData(diagram()->data().value_or(-1)) || index < 0 || index >= m_items.size())
        return QString();
    const QDateTime day = m_items.at(index)->valueForKeyPath(QStringLiteral("element.day.date")).toDateTime();
    return day.isValid() ? DiagramPeriodStrings::mediumDate(day.date()) : QString();
}
