// render-icon: draws an SVG picture as a square PNG of the given size.
//   render-icon <picture.svg> <size> <output.png>
#include <QImage>
#include <QPainter>
#include <QString>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("usage: render-icon <picture.svg> <size> <output.png>\n", stderr);
        return 2;
    }
    // A size argument that is not a number converts to 0, so the size check below rejects it
    // together with negative sizes.
    const int size = QString::fromLocal8Bit(argv[2]).toInt();
    QSvgRenderer picture(QString::fromLocal8Bit(argv[1]));
    if (!picture.isValid() || size <= 0) {
        std::fprintf(stderr, "render-icon: cannot draw %s at %s pixels\n", argv[1], argv[2]);
        return 1;
    }
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // The image starts fully transparent, so any part of the square the picture leaves uncovered
    // stays clear in the PNG.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // With no bounds given, the SVG's view box is scaled to the whole image, so the picture fills
    // the size-by-size square.
    picture.render(&painter);
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
        std::fprintf(stderr, "render-icon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
