// Draws the demo entity's logo: a small JPEG of the suite's own making,
// written beside the modules as Logo.jpg so that the reports' logo step
// runs in the demo. Shapes only, so that no font is needed at build time.
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "uso: demologo SALIDA.jpg\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QImage image(360, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // A blue ring with a gold bar through it: the bank's mark.
    QLinearGradient blue(0, 0, 0, 120);
    blue.setColorAt(0, QColor(32, 84, 160));
    blue.setColorAt(1, QColor(12, 40, 96));
    p.setPen(QPen(QBrush(blue), 14));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(18, 18, 84, 84));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(214, 168, 48));
    p.drawRoundedRect(QRectF(68, 72, 44, 14), 5, 5);

    // Columns of a bank front beside it, on three steps.
    p.setBrush(QBrush(blue));
    QPainterPath roof;
    roof.moveTo(130, 44);
    roof.lineTo(240, 14);
    roof.lineTo(350, 44);
    roof.closeSubpath();
    p.drawPath(roof);
    for (int i = 0; i < 5; ++i)
        p.drawRect(QRectF(142 + i * 43, 52, 16, 44));
    p.drawRect(QRectF(130, 98, 220, 6));
    p.setBrush(QColor(214, 168, 48));
    p.drawRect(QRectF(124, 106, 232, 6));
    p.end();

    if (!image.save(QString::fromLocal8Bit(argv[1]), "JPG", 90)) {
        std::fprintf(stderr, "demologo: no se pudo escribir \"%s\"\n", argv[1]);
        return 1;
    }
    return 0;
}
