// The baseline of the editor's start: the least Qt Widgets program that shows a sheet, the file
// read by Qt into a QLabel in a window of its own.
//   minimal-picture FILE
#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QString>
#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: minimal-picture FILE\n");
        return 2;
    }
    QLabel label;
    label.setPixmap(QPixmap(QString::fromLocal8Bit(argv[1])));
    label.show();
    return QApplication::exec();
}
