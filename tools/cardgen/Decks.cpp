/*
 * Turns a deck's SVG drawing into pictures of fixed size. The constructor finds the drawing
 * through the deck's index.desktop and loads it once; FaceSheet and Back then render single
 * elements from it by name through Card. A missing index, drawing or element throws, so a Deck
 * that was constructed has a valid renderer.
 */
#include "Decks.h"

#include "Art.h"

#include <QFile>
#include <QPainter>

#include <array>
#include <stdexcept>

namespace cardgen {

namespace {

std::runtime_error Error(const QString& what) { return std::runtime_error(what.toStdString()); }

// The deck's SVG file, as its index.desktop names it.
QString SvgFile(const QString& deckDir)
{
    QFile index(deckDir + QStringLiteral("/index.desktop"));
    if (!index.open(QIODevice::ReadOnly | QIODevice::Text))
        throw Error(index.fileName() + QStringLiteral(" cannot be read"));
    while (!index.atEnd()) {
        // The line end is trimmed, as it would otherwise become part of the file name. The first
        // line starting with SVG= decides.
        const QString line = QString::fromUtf8(index.readLine()).trimmed();
        if (line.startsWith(QLatin1String("SVG=")))
            return deckDir + QLatin1Char('/') + line.mid(4);
    }
    throw Error(index.fileName() + QStringLiteral(" names no SVG file"));
}

// The deck's element for card c: "1_club" .. "king_spade".
QString FaceElement(int card)
{
    static constexpr std::array<const char*, 13> kValues = {
        "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "jack", "queen", "king"};
    static constexpr std::array<const char*, 4> kSuits = {"club", "diamond", "heart", "spade"};
    // Cards run from 1 to 52, suit by suit: card 14 gives suit 1 and value index 0, "1_diamond".
    // Numbers outside that range would index past the arrays.
    const int suit = (card - 1) / 13;
    return QStringLiteral("%1_%2").arg(kValues[card - 1 - 13 * suit], kSuits[suit]);
}

} // namespace

Deck::Deck(const QString& decksDir, const QString& folder)
    : folder_(folder)
{
    const QString file = SvgFile(decksDir + QLatin1Char('/') + folder);
    svg_ = std::make_unique<QSvgRenderer>(file);
    if (!svg_->isValid())
        throw Error(file + QStringLiteral(" is not a readable SVG file"));
}

// Each card is rendered alone and then placed, so an outline that strays past
// the element's bounds cannot spill into the neighbouring cell.
QImage Deck::Card(const QString& element) const
{
    if (!svg_->elementExists(element))
        throw Error(folder_ + QStringLiteral(" has no element ") + element);
    QImage card(kCardSize, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, and what the element leaves unpainted must stay
    // transparent.
    card.fill(Qt::transparent);
    QPainter painter(&card);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    svg_->render(&painter, element, QRectF(QPointF(0, 0), kCardSize));
    return card;
}

QImage Deck::FaceSheet() const
{
    QImage sheet(kSheetSize, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    for (int c = 1; c <= kCardsPerDeck; ++c)
        painter.drawImage(CardCell(c).topLeft(), Card(FaceElement(c)));
    return sheet;
}

QImage Deck::Back() const { return Card(QStringLiteral("back")); }

} // namespace cardgen
