// Turns one of the icon drawings into a PNG of a given size, for the icon
// theme. Usage: render_icon DRAWING SIZE OUTPUT.png
#include <QImage>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_icon DRAWING SIZE OUTPUT.png\n");
        return 2;
    }
    QImage image(QString::fromLocal8Bit(argv[1]));
    const int size = std::atoi(argv[2]);
    if (image.isNull() || size <= 0) {
        std::fprintf(stderr, "render_icon: cannot read %s\n", argv[1]);
        return 1;
    }
    if (image.width() != size)
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image.save(QString::fromLocal8Bit(argv[3]), "PNG") ? 0 : 1;
}
