// Draws placeholder pictures for the device plug-ins: light fill, a frame, the device name,
// file name and size written across, and each LED as a disc in a flat colour of its own.
//
//   kelvara_pictures TABLE OUTPUT_DIR [--device=NAME] [FILE...]
// draws every picture of the table (or only the named ones) into OUTPUT_DIR; with a device,
// only that device's rows count, so devices may share a file name.

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTextStream>

#include <cstdio>

namespace {

struct Picture
{
    QString device;
    QString file;
    QSize size;
    QList<QRect> leds;
    // The LED's own colour where the table gives one; invalid: the palette's next.
    QList<QColor> ledColours;
};

bool readTable(const QString &path, QList<Picture> *pictures)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList fields = line.split(QLatin1Char(';'));
        if (fields.size() < 4)
            return false;
        Picture p{fields.at(0), fields.at(1), QSize(fields.at(2).toInt(), fields.at(3).toInt()), {}, {}};
        if (p.size.isEmpty())
            return false;
        for (const QString &led : fields.value(4).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QStringList xyd = led.split(QLatin1Char(','));
            if (xyd.size() != 3 && xyd.size() != 4)
                return false;
            const int d = xyd.at(2).toInt();
            p.leds.append(QRect(xyd.at(0).toInt(), xyd.at(1).toInt(), d, d));
            const QColor colour = xyd.size() == 4 ? QColor(xyd.at(3)) : QColor();
            if (xyd.size() == 4 && !colour.isValid())
                return false;
            p.ledColours.append(colour);
        }
        pictures->append(p);
    }
    return true;
}

QImage draw(const Picture &p)
{
    QImage image(p.size, QImage::Format_ARGB32);
    image.fill(QColor(0xF2, 0xF2, 0xEC));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const int border = qMax(2, qMin(p.size.width(), p.size.height()) / 100);
    painter.setPen(QPen(QColor(0x55, 0x5A, 0x60), border, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.drawRect(QRectF(border / 2.0, border / 2.0, p.size.width() - border, p.size.height() - border));

    // Distinct flat colours, so that a reviewer tells the LEDs apart.
    static const QColor ledColours[] = {Qt::red, Qt::green, QColor(0xFF, 0xA0, 0x00), Qt::blue, Qt::magenta, Qt::cyan};
    int n = 0;
    for (int i = 0; i < p.leds.size(); ++i) {
        // A colour of the table's own gets a dark rim, so that a white LED shows on the fill.
        const QColor own = p.ledColours.at(i);
        painter.setPen(own.isValid() ? QPen(QColor(0x30, 0x30, 0x30), 1) : QPen(Qt::NoPen));
        painter.setBrush(own.isValid() ? own : ledColours[n++ % 6]);
        painter.drawEllipse(p.leds.at(i));
    }

    const QString text = QStringLiteral("%1 - placeholder - %2 %3x%4")
                             .arg(p.device, p.file)
                             .arg(p.size.width())
                             .arg(p.size.height());
    const QRect area = image.rect().adjusted(3 * border, 3 * border, -3 * border, -3 * border);
    // A large picture is a background: its label goes small into the lower left corner, out
    // of the way of the widgets a front places over it. A small one carries it across.
    const bool background = p.size.height() > 150 && p.size.width() > 150;
    const int flags = (background ? Qt::AlignLeft | Qt::AlignBottom : Qt::AlignCenter) | Qt::TextWordWrap;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(background ? 14 : qMax(8, area.height() / 6));
    // A narrow picture wraps the text; the size shrinks until it fits.
    while (font.pixelSize() > 6 && QFontMetrics(font).boundingRect(area, flags, text).height() > area.height())
        font.setPixelSize(font.pixelSize() - 1);
    while (font.pixelSize() > 6 && QFontMetrics(font).horizontalAdvance(p.file) > area.width())
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    painter.setPen(QColor(0x30, 0x30, 0x30));
    painter.drawText(area, flags, text);
    painter.end();
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: kelvara_pictures TABLE OUTPUT_DIR [FILE...]\n");
        return 2;
    }
    QList<Picture> pictures;
    if (!readTable(args.at(1), &pictures)) {
        std::fprintf(stderr, "kelvara_pictures: cannot read the table %s\n", qPrintable(args.at(1)));
        return 1;
    }
    QStringList wanted = args.mid(3);
    QString device;
    if (!wanted.isEmpty() && wanted.first().startsWith(QLatin1String("--device=")))
        device = wanted.takeFirst().mid(9);
    QDir out(args.at(2));
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "kelvara_pictures: cannot create %s\n", qPrintable(args.at(2)));
        return 1;
    }
    // Counted by file name: without a device the last of rows sharing a name wins.
    QSet<QString> drawn;
    for (const Picture &p : qAsConst(pictures)) {
        if ((!wanted.isEmpty() && !wanted.contains(p.file)) || (!device.isEmpty() && p.device != device))
            continue;
        if (!draw(p).save(out.filePath(p.file), "PNG")) {
            std::fprintf(stderr, "kelvara_pictures: cannot write %s\n", qPrintable(out.filePath(p.file)));
            return 1;
        }
        drawn.insert(p.file);
    }
    if (!wanted.isEmpty() && drawn.size() != QSet<QString>(wanted.cbegin(), wanted.cend()).size()) {
        std::fprintf(stderr, "kelvara_pictures: a named picture is not in the table\n");
        return 1;
    }
    return 0;
}
