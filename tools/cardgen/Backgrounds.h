#pragma once
// The background pictures that ship for the table and the window: seamless
// tiles, since the game repeats them to fill the table and the window.

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace cardgen {

struct Background {
    QString file;       // the name the game lists it by; its ending gives the format
    QImage picture;     // what the file holds
    QByteArray bytes;   // the file itself
};

// Every shipped background, drawn and encoded: "curtainCard.jpg" (the
// picture the game falls back to), "MarbleGrey.gif" (also the player
// dialog's button) and the others.
std::vector<Background> ShippedBackgrounds();

// The step across the line where two copies of a tile meet, against the
// largest step between neighbouring rows or columns inside the tile: at most
// about 1 for a seamless tile, far more where the copies show a seam.
double SeamRatio(const QImage& tile);

} // namespace cardgen
