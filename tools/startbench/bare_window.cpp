// verrano-bare-window: the yardstick of the start-up benchmark. A plain Qt 6
// window with 30 picture labels, each showing a picture file read from the
// folder given (the pictures are taken in turn when there are fewer).
//
//   verrano-bare-window FOLDER

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath());
    const QStringList pictures =
        folder.entryList({QStringLiteral("*.bmp"), QStringLiteral("*.png"), QStringLiteral("*.jpg"),
                          QStringLiteral("*.gif")},
                         QDir::Files, QDir::Name);

    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare Qt window"));
    window.resize(1024, 720);
    constexpr int kLabels = 30;
    for (int i = 0; i < kLabels; ++i) {
        auto* label = new QLabel(&window);
        if (!pictures.isEmpty())
            label->setPixmap(QPixmap(folder.filePath(pictures[i % pictures.size()])).scaled(160, 110));
        label->setGeometry(10 + (i % 6) * 168, 10 + (i / 6) * 118, 160, 110);
    }
    window.show();
    return QApplication::exec();
}
