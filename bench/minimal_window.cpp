// The yardstick of the window benchmark: the smallest Qt Widgets window with a label.

#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("00:00.00"));
    label.setWindowTitle(QStringLiteral("qrt-minimal-window"));
    label.resize(427, 302);
    label.show();
    return QApplication::exec();
}
