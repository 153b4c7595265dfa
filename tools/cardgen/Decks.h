#pragma once
// Rendering Debian's SVG card decks into face sheets and backs.

#include <QImage>
#include <QString>
#include <QSvgRenderer>

#include <memory>

namespace cardgen {

// One deck: a folder of the card-deck collection, whose index.desktop names
// its SVG file. Throws std::runtime_error when the deck cannot be read.
class Deck {
public:
    Deck(const QString& decksDir, const QString& folder);

    // The 52 faces in their cells of a transparent 927 × 394 sheet.
    QImage FaceSheet() const;
    // The deck's own back, 71 × 96.
    QImage Back() const;

private:
    QImage Card(const QString& element) const;

    QString folder_;
    std::unique_ptr<QSvgRenderer> svg_;
};

} // namespace cardgen
