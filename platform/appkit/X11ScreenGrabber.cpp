#include "X11ScreenGrabber.h"

#include "platform/foundation/PlatformLog.h"

#include <QFile>
#include <QList>
#include <QPainter>
#include <QRegion>
#include <QSysInfo>
#include <QThread>

#include <atomic>
#include <optional>

#include <unistd.h>

// The X headers come last: their macros clash with names in Qt's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xcomposite.h>

namespace appkit {
namespace {

// Time the other programs get to draw the covered parts of their windows once their contents
// are first kept off screen.
constexpr unsigned long firstRedirectSettleMilliseconds = 250;
// How deep below a top-level window its client window with the owner's process id may lie
// (window managers wrap clients in frames).
constexpr int ownerSearchDepth = 3;

std::atomic<Display*> errorDisplay{nullptr};
std::atomic<int> lastErrorCode{0};

int recordError(Display* display, XErrorEvent* event)
{
    if (display == errorDisplay.load())
        lastErrorCode = event->error_code;
    return 0;
}

struct TopLevelWindow {
    Window id = 0;
    QRect frame;
    int depth = 0;
    Visual* visual = nullptr;
    bool leftOut = false;
};

// Whether pixels of the visual are 32-bit words that Qt reads as they are.
bool isPlainTrueColour(const XImage& image, const Visual* visual)
{
    const bool nativeOrder = (image.byte_order == LSBFirst) == (QSysInfo::ByteOrder == QSysInfo::LittleEndian);
    return image.bits_per_pixel == 32 && nativeOrder && visual && visual->red_mask == 0xff0000
        && visual->green_mask == 0xff00 && visual->blue_mask == 0xff;
}

} // namespace

struct X11ScreenGrabber::Connection {
    Display* display = nullptr;
    Window root = 0;
    Visual* rootVisual = nullptr;
    QRect rootBounds;
    bool hasComposite = false;
    bool redirected = false;
    Atom wmPid = 0;
    Atom rootPixmap = 0;

    ~Connection()
    {
        if (display) {
            errorDisplay = nullptr;
            XCloseDisplay(display);
        }
    }

    // Runs a request and tells whether the server refused it.
    template <class Request>
    bool succeeds(Request request)
    {
        lastErrorCode = 0;
        request();
        XSync(display, False);
        return lastErrorCode == 0;
    }

    std::optional<unsigned long> cardinalProperty(Window window, Atom property)
    {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        std::optional<unsigned long> value;
        const bool read = succeeds([&]() {
            XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &remaining, &data);
        });
        if (read && data && count == 1 && format == 32)
            value = *reinterpret_cast<unsigned long*>(data);
        if (data)
            XFree(data);
        return value;
    }

    QList<Window> childrenOf(Window window)
    {
        Window rootReturn = 0;
        Window parentReturn = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        QList<Window> list;
        if (XQueryTree(display, window, &rootReturn, &parentReturn, &children, &count) && children) {
            list.reserve(qsizetype(count));
            for (unsigned int index = 0; index < count; ++index)
                list.append(children[index]);
        }
        if (children)
            XFree(children);
        return list;
    }

    // The process that owns a top-level window: the process id on the window itself, or on the
    // client window a window manager's frame holds.
    pid_t ownerOf(Window window, int depth)
    {
        if (const auto pid = cardinalProperty(window, wmPid))
            return pid_t(*pid);
        if (depth == 0)
            return 0;
        for (const Window child : childrenOf(window)) {
            if (const pid_t pid = ownerOf(child, depth - 1))
                return pid;
        }
        return 0;
    }

    bool isLeftOut(Window window, const WindowOwners& owners)
    {
        const pid_t pid = ownerOf(window, ownerSearchDepth);
        if (pid <= 0)
            return false;
        if (owners.includingThisProcess && pid == getpid())
            return true;
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (!comm.open(QIODevice::ReadOnly))
            return false;
        return owners.processNames.contains(QString::fromLocal8Bit(comm.readAll()).trimmed());
    }

    // The windows on screen, from the bottom of the stack to the top.
    QList<TopLevelWindow> visibleWindows(const WindowOwners& owners)
    {
        QList<TopLevelWindow> windows;
        for (const Window child : childrenOf(root)) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display, child, &attributes))
                continue;
            if (attributes.map_state != IsViewable || attributes.c_class == InputOnly)
                continue;
            const int border = attributes.border_width;
            windows.append({child,
                QRect(attributes.x, attributes.y, attributes.width + 2 * border, attributes.height + 2 * border),
                attributes.depth, attributes.visual, isLeftOut(child, owners)});
        }
        return windows;
    }

    // The pixels of part of a window, pixmap or the root, in drawable coordinates. Pixmaps have
    // no visual of their own: the visual is that of the window they show.
    QImage pixels(Drawable drawable, const QRect& area, const Visual* visual, bool withAlpha)
    {
        XImage* image = nullptr;
        succeeds([&]() {
            image = XGetImage(display, drawable, area.x(), area.y(), unsigned(area.width()), unsigned(area.height()), AllPlanes, ZPixmap);
        });
        if (!image)
            return {};
        QImage copy;
        if (isPlainTrueColour(*image, visual)) {
            copy = QImage(reinterpret_cast<const uchar*>(image->data), area.width(), area.height(), image->bytes_per_line,
                withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32).copy();
        }
        XDestroyImage(image);
        return copy;
    }

    QImage windowContents(const TopLevelWindow& window, const QRect& area)
    {
        Pixmap pixmap = 0;
        if (!succeeds([&]() { pixmap = XCompositeNameWindowPixmap(display, window.id); }) || !pixmap)
            return {};
        QImage contents = pixels(pixmap, area.translated(-window.frame.topLeft()), window.visual, window.depth == 32);
        XFreePixmap(display, pixmap);
        return contents;
    }

    // The desktop picture where the desktop has one, else black.
    void paintBackground(QPainter& painter, const QRect& area)
    {
        const auto pixmap = cardinalProperty(root, rootPixmap);
        const QImage picture = pixmap ? pixels(Drawable(*pixmap), area, rootVisual, false) : QImage();
        if (picture.isNull())
            painter.fillRect(area, Qt::black);
        else
            painter.drawImage(area.topLeft(), picture);
    }
};

namespace {

// Keeps other clients from changing the screen while a picture is composed.
class ServerGrab {
public:
    explicit ServerGrab(Display* display) : m_display(display) { XGrabServer(m_display); }
    ~ServerGrab()
    {
        XUngrabServer(m_display);
        XFlush(m_display);
    }
    ServerGrab(const ServerGrab&) = delete;
    ServerGrab& operator=(const ServerGrab&) = delete;

private:
    Display* m_display;
};

} // namespace

std::shared_ptr<X11ScreenGrabber> X11ScreenGrabber::open(QString* failure)
{
    auto connection = std::make_unique<Connection>();
    connection->display = XOpenDisplay(nullptr);
    if (!connection->display) {
        if (failure)
            *failure = QStringLiteral("Screen capture is not available: there is no X display to read the screen from.");
        return nullptr;
    }
    errorDisplay = connection->display;
    XSetErrorHandler(recordError);
    connection->root = DefaultRootWindow(connection->display);
    const int screen = DefaultScreen(connection->display);
    connection->rootVisual = DefaultVisual(connection->display, screen);
    connection->rootBounds = QRect(0, 0, DisplayWidth(connection->display, screen), DisplayHeight(connection->display, screen));
    int eventBase = 0;
    int errorBase = 0;
    int major = 0;
    int minor = 2;
    connection->hasComposite = XCompositeQueryExtension(connection->display, &eventBase, &errorBase)
        && XCompositeQueryVersion(connection->display, &major, &minor) && (major > 0 || minor >= 2);
    connection->wmPid = XInternAtom(connection->display, "_NET_WM_PID", False);
    connection->rootPixmap = XInternAtom(connection->display, "_XROOTPMAP_ID", False);
    return std::shared_ptr<X11ScreenGrabber>(new X11ScreenGrabber(std::move(connection)));
}

X11ScreenGrabber::X11ScreenGrabber(std::unique_ptr<Connection> connection) : m_x(std::move(connection)) {}

X11ScreenGrabber::~X11ScreenGrabber() = default;

void X11ScreenGrabber::prepare()
{
    const QMutexLocker locker(&m_mutex);
    prepareLocked();
}

void X11ScreenGrabber::prepareLocked()
{
    if (m_x->redirected || !m_x->hasComposite)
        return;
    m_x->redirected = m_x->succeeds([this]() { XCompositeRedirectSubwindows(m_x->display, m_x->root, CompositeRedirectAutomatic); });
    if (!m_x->redirected) {
        qCWarning(foundation::lcPlatform) << "the X server refused to keep window contents; covered windows cannot be captured";
        m_x->hasComposite = false;
        return;
    }
    QThread::msleep(firstRedirectSettleMilliseconds);
}

QImage X11ScreenGrabber::grab(const QRect& rect, const WindowOwners& leftOut, foundation::Error* error)
{
    const QMutexLocker locker(&m_mutex);
    prepareLocked();
    const auto fail = [error](ErrorCode code, const QString& description) {
        if (error)
            *error = screenGrabberError(code, description);
        return QImage();
    };

    const QRect area = rect.intersected(m_x->rootBounds);
    if (area.isEmpty())
        return fail(NothingToCapture, QStringLiteral("The rectangle to capture lies outside the screen."));

    const ServerGrab serverGrab(m_x->display);
    const QList<TopLevelWindow> windows = m_x->visibleWindows(leftOut);

    QRegion hidden;
    for (const TopLevelWindow& window : windows) {
        if (window.leftOut)
            hidden += window.frame.intersected(area);
    }

    // What the screen shows is right wherever no left-out window lies.
    QImage picture = m_x->pixels(m_x->root, area, m_x->rootVisual, false);
    if (picture.isNull())
        return fail(CaptureFailed, QStringLiteral("The X server gave no picture of the screen."));
    if (hidden.isEmpty())
        return picture;
    if (!m_x->redirected)
        return fail(CaptureFailed, QStringLiteral("The screen cannot be captured without the program's own windows: the X server lacks the Composite extension."));

    // Under the left-out windows: the desktop, then every other window in stacking order from
    // its own contents.
    QPainter painter(&picture);
    painter.translate(-area.topLeft());
    painter.setClipRegion(hidden);
    m_x->paintBackground(painter, hidden.boundingRect());
    for (const TopLevelWindow& window : windows) {
        if (window.leftOut)
            continue;
        const QRect covered = (QRegion(window.frame) & hidden).boundingRect();
        if (covered.isEmpty())
            continue;
        const QImage contents = m_x->windowContents(window, covered);
        if (!contents.isNull())
            painter.drawImage(covered.topLeft(), contents);
    }
    painter.end();
    return picture;
}

} // namespace appkit
