#include "PrintOperation.h"

#include "platform/foundation/PlatformLog.h"

#include <QLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

namespace appkit {

PrintInfo PrintInfo::fromPrinter(const QPrinter& printer, double scalingFactor)
{
    const QPageLayout layout = printer.pageLayout();
    return PrintInfo{layout.fullRectPoints().size(), layout.marginsPoints(), scalingFactor};
}

namespace {

std::function<bool(QPrinter&)>& dialogStandIn()
{
    static std::function<bool(QPrinter&)> standIn;
    return standIn;
}

PrintableView::PageRange chosenPages(const PrintableView::PageRange& pages, const QPrinter& printer)
{
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0)
        return pages;
    return {std::max(pages.first, printer.fromPage()), std::min(pages.last, std::max(printer.fromPage(), printer.toPage()))};
}

} // namespace

bool PrintOperation::printOnPrinter(PrintableView& view, QPrinter& printer, const PrintInfo& info)
{
    const PrintableView::PageRange pages = chosenPages(view.knowsPageRange(info), printer);
    QPainter painter;
    if (!painter.begin(&printer)) {
        qCWarning(foundation::lcPlatform) << "unable to print: the printer cannot be drawn on" << printer.printerName() << printer.outputFileName();
        return false;
    }
    // The painter starts at the top left of the printable area, in printer dots.
    const double dotsPerPoint = printer.resolution() / 72.0;
    for (int page = pages.first; page <= pages.last; ++page) {
        if (page > pages.first && !printer.newPage()) {
            qCWarning(foundation::lcPlatform) << "unable to start page" << page;
            return false;
        }
        const QRectF rect = view.rectForPage(page, info);
        painter.save();
        painter.scale(dotsPerPoint * info.scalingFactor, dotsPerPoint * info.scalingFactor);
        painter.translate(-rect.topLeft());
        painter.setClipRect(rect);
        view.drawRect(painter, rect);
        painter.restore();
    }
    return painter.end();
}

void PrintOperation::preparePrinter(QPrinter& printer, const PrintableView& view)
{
    const QString name = view.documentName();
    if (!name.isEmpty())
        printer.setDocName(name);
    // Each side at least what the printer cannot print on.
    QPageLayout layout = printer.pageLayout();
    layout.setUnits(QPageLayout::Point);
    const QMarginsF least = layout.minimumMargins();
    const double wanted = defaultMarginMillimetres * 72.0 / 25.4;
    const QMarginsF margins(std::max(wanted, least.left()), std::max(wanted, least.top()), std::max(wanted, least.right()),
                            std::max(wanted, least.bottom()));
    if (!printer.setPageMargins(margins, QPageLayout::Point))
        qCWarning(foundation::lcPlatform) << "the printer keeps its own margins" << printer.pageLayout().marginsPoints();
}

void PrintOperation::setDialogStandIn(std::function<bool(QPrinter& printer)> standIn)
{
    dialogStandIn() = std::move(standIn);
}

void PrintOperation::runWithDialog(PrintableView& view, QWidget* parent, std::function<void(bool printed)> finished)
{
    auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
    preparePrinter(*printer, view);
    if (const std::function<bool(QPrinter&)>& standIn = dialogStandIn()) {
        const bool printed = standIn(*printer) && printOnPrinter(view, *printer, PrintInfo::fromPrinter(*printer));
        if (finished)
            finished(printed);
        return;
    }
    auto* dialog = new QPrintDialog(printer.get(), parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(parent ? Qt::WindowModal : Qt::ApplicationModal);
    // Sized by its contents (and its options shown or not), never by the user.
    if (QLayout* layout = dialog->layout())
        layout->setSizeConstraint(QLayout::SetFixedSize);
    // Told once: when the dialog ends, or when it goes with its window before it ended.
    auto report = std::make_shared<std::function<void(bool)>>(std::move(finished));
    QObject::connect(dialog, &QDialog::finished, dialog, [&view, printer, report](int result) {
        const bool printed = result == QDialog::Accepted && printOnPrinter(view, *printer, PrintInfo::fromPrinter(*printer));
        if (const std::function<void(bool)> tell = std::exchange(*report, {}))
            tell(printed);
    });
    QObject::connect(dialog, &QObject::destroyed, [report] {
        if (const std::function<void(bool)> tell = std::exchange(*report, {}))
            tell(false);
    });
    dialog->open();
}

} // namespace appkit
