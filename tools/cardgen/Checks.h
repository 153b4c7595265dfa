#pragma once
// Checks on the generated pictures, so that a broken deck or drawing fails
// the build. Each throws std::runtime_error naming the picture and the fault.

#include <QImage>
#include <QSize>
#include <QString>

#include <utility>
#include <vector>

namespace cardgen {

// How the picture is checked beyond its size.
enum class Kind {
    FaceSheet,  // every cell holds a face with ink on it, no two alike, nothing between the cells
    Card,       // opaque within the corners, with a pattern on it
    SeeThrough, // both opaque and fully transparent areas
    Drawing,    // something visible on transparency
    Opaque,     // fully opaque
};

void CheckPicture(const QString& name, const QImage& image, QSize size, Kind kind);

// No two of the pictures are the same.
void CheckDistinct(const std::vector<std::pair<QString, QImage>>& pictures);

} // namespace cardgen
