#include "Autoresizing.h"

#include "FrameWatcher.h"

#include <QVariant>
#include <QWidget>

#include <array>

namespace appkit {
namespace {

const char* const maskProperty = "appkit_autoresizingMask";
const char* const driverName = "appkit_AutoresizingDriver";

// One axis: leading margin, size, trailing margin. The change is shared by the flexible parts
// in proportion to their current lengths, equally when they are all empty.
void resizeAxis(int& origin, int& length, int oldContainer, int newContainer, bool flexibleLeading, bool flexibleSize, bool flexibleTrailing)
{
    const int delta = newContainer - oldContainer;
    if (delta == 0)
        return;
    const int trailing = oldContainer - origin - length;
    const std::array<bool, 3> flexible{flexibleLeading, flexibleSize, flexibleTrailing};
    const std::array<int, 3> parts{origin, length, trailing};
    double total = 0;
    int count = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (flexible[i]) {
            total += std::max(0, parts[i]);
            ++count;
        }
    }
    if (count == 0)
        return;
    const auto share = [&](size_t i) {
        if (!flexible[i])
            return 0.0;
        return total > 0 ? delta * std::max(0, parts[i]) / total : double(delta) / count;
    };
    const double leadingShare = share(0);
    const double sizeShare = share(1);
    origin = int(std::lround(origin + leadingShare));
    length = std::max(0, int(std::lround(length + sizeShare)));
}

class AutoresizingDriver : public QObject {
public:
    explicit AutoresizingDriver(QWidget* view)
        : QObject(view)
    {
        setObjectName(QLatin1String(driverName));
        connect(FrameWatcher::of(view), &FrameWatcher::frameChanged, this, &AutoresizingDriver::resizeSubviews);
    }

private:
    void resizeSubviews(QWidget* view, const QRect& oldFrame)
    {
        if (oldFrame.size() == view->size())
            return;
        const QList<QWidget*> subviews = view->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* subview : subviews) {
            if (subview->isWindow())
                continue;
            setFrame(subview, autoresizedFrame(subview->geometry(), autoresizingMask(subview), oldFrame.size(), view->size()));
        }
    }
};

} // namespace

void setAutoresizingMask(QWidget* view, AutoresizingMask mask)
{
    if (view)
        view->setProperty(maskProperty, int(mask));
}

AutoresizingMask autoresizingMask(const QWidget* view)
{
    return view ? AutoresizingMask(view->property(maskProperty).toInt()) : AutoresizingMask();
}

void setAutoresizesSubviews(QWidget* view, bool autoresizes)
{
    if (!view)
        return;
    QObject* driver = view->findChild<QObject*>(QLatin1String(driverName), Qt::FindDirectChildrenOnly);
    if (autoresizes && !driver)
        new AutoresizingDriver(view);
    else if (!autoresizes && driver)
        delete driver;
}

bool autoresizesSubviews(const QWidget* view)
{
    return view && view->findChild<QObject*>(QLatin1String(driverName), Qt::FindDirectChildrenOnly);
}

QRect autoresizedFrame(const QRect& frame, AutoresizingMask mask, const QSize& oldSize, const QSize& newSize)
{
    int x = frame.x();
    int width = frame.width();
    int y = frame.y();
    int height = frame.height();
    resizeAxis(x, width, oldSize.width(), newSize.width(), mask.testFlag(Autoresizing::FlexibleLeftMargin),
        mask.testFlag(Autoresizing::FlexibleWidth), mask.testFlag(Autoresizing::FlexibleRightMargin));
    resizeAxis(y, height, oldSize.height(), newSize.height(), mask.testFlag(Autoresizing::FlexibleTopMargin),
        mask.testFlag(Autoresizing::FlexibleHeight), mask.testFlag(Autoresizing::FlexibleBottomMargin));
    return QRect(x, y, width, height);
}

} // namespace appkit
