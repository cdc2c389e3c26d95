#pragma once

#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

namespace sv::screenshots {

// A numbered mark drawn on a picture, at a point of the window it was taken from.
struct Callout {
    int number;
    QPoint at;
};

// Returns the picture scaled smoothly to the width (never enlarged), with the callouts
// drawn as numbered discs at their points, scaled alike.
QImage scaledWithCallouts(const QImage& picture, int width, const QList<Callout>& callouts);

// Writes the picture as a compressed PNG; returns false and prints why when it cannot.
bool savePicture(const QImage& picture, const QString& path);

} // namespace sv::screenshots
