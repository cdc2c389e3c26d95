/*
 * Prepares pictures for the help and writes them as small PNG files. Scaling and marking come
 * first, on a full-colour copy, because the saving step reduces a picture to a palette of its own
 * colours. Saving therefore sees the discs and numbers as ordinary pixels and counts their colours
 * with the rest. Nothing is kept between calls.
 */
#include "picture_file.h"

#include <QHash>
#include <QImageWriter>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace sv::screenshots {

namespace {

// The squared distance is enough, since results are only compared with each other: (10, 0, 0) and
// (13, 4, 0) give 9 + 16 = 25. The largest, 3 * 255 * 255 = 195075, fits an int.
int distance(QRgb a, QRgb b) {
    const int red = qRed(a) - qRed(b);
    const int green = qGreen(a) - qGreen(b);
    const int blue = qBlue(a) - qBlue(b);
    return red * red + green * green + blue * blue;
}

// Returns the picture with at most 256 colours, which PNG keeps in a quarter of the room: a
// window's picture has few colours besides the shades at the edges of letters and lines, so
// the most frequent 256 keep it whole and each other colour becomes the nearest of them.
QImage withPalette(const QImage& picture) {
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++counts[line[x] | 0xFF000000u];
    }
    std::vector<std::pair<int, QRgb>> byCount;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        byCount.emplace_back(it.value(), it.key());
    // Equal counts are ordered by colour value, because a QHash has no fixed order and the palette
    // could otherwise differ from run to run.
    std::sort(byCount.begin(), byCount.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    QList<QRgb> palette;
    for (std::size_t i = 0; i < std::min<std::size_t>(256, byCount.size()); ++i)
        palette.append(byCount[i].second);
    // The nearest entry is sought once per distinct colour, not per pixel. A palette colour finds
    // itself at distance 0, and on a tie the earlier, more frequent entry stays.
    QHash<QRgb, uchar> index;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        int best = 0;
        for (int i = 1; i < palette.size(); ++i)
            if (distance(it.key(), palette[i]) < distance(it.key(), palette[best])) best = i;
        index.insert(it.key(), uchar(best));
    }
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        uchar* out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x)
            out[x] = index.value(line[x] | 0xFF000000u);
    }
    return indexed;
}

} // namespace

QImage scaledWithCallouts(const QImage& picture, int width, const QList<Callout>& callouts) {
    QImage image = picture.width() > width ? picture.scaledToWidth(width, Qt::SmoothTransformation)
                                           : picture.copy();
    image = image.convertToFormat(QImage::Format_RGB32);
    // Taken from the width the image really has, so it is 1 when nothing was shrunk. From 1320 to
    // 660 it is 0.5, and a callout at (200, 100) lands on (100, 50).
    const double scale = double(image.width()) / picture.width();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(11);
    painter.setFont(font);
    // In pixels of the scaled image, so discs keep their size however much the picture shrank.
    constexpr int Radius = 9;
    for (const Callout& callout : callouts) {
        const QPoint centre(int(callout.at.x() * scale), int(callout.at.y() * scale));
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(QColor(0xB0, 0x1E, 0x1E));
        painter.drawEllipse(centre, Radius, Radius);
        painter.drawText(QRect(centre.x() - Radius, centre.y() - Radius, 2 * Radius, 2 * Radius),
                         Qt::AlignCenter, QString::number(callout.number));
    }
    return image;
}

bool savePicture(const QImage& picture, const QString& path) {
    QImageWriter writer(path, "png");
    // For PNG a quality of 0 asks for the strongest compression.
    writer.setQuality(0);
    if (writer.write(withPalette(picture))) return true;
    QTextStream(stderr) << path << ": " << writer.errorString() << '\n';
    return false;
}

} // namespace sv::screenshots
