// Shows one window filled with a colour at a given place and prints "shown" once it has been
// drawn; quits when its standard input closes. Capture tests run it under other process names.
#include <QApplication>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <unistd.h>

namespace {

class ColourWindow final : public QWidget {
public:
    explicit ColourWindow(const QColor& colour) : m_colour(colour) { setWindowFlags(Qt::Window | Qt::FramelessWindowHint); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), m_colour);
        if (m_announced)
            return;
        m_announced = true;
        QTimer::singleShot(150, this, []() {
            std::puts("shown");
            std::fflush(stdout);
        });
    }

private:
    QColor m_colour;
    bool m_announced = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 6) {
        std::fputs("usage: capture_window x y width height colour\n", stderr);
        return 2;
    }
    ColourWindow window{QColor(arguments.at(5))};
    window.setGeometry(arguments.at(1).toInt(), arguments.at(2).toInt(), arguments.at(3).toInt(), arguments.at(4).toInt());
    window.show();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &application, [&application]() {
        char buffer[64];
        if (read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            application.quit();
    });
    return application.exec();
}
