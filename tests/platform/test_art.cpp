// The program's pictures, made by the card-art generator and embedded as
// ":/PICTURE/<name>".

#include <QImage>
#include <QRect>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Converts to ARGB32 so that pixels carry plain, unpremultiplied alpha and two pictures compared
// with != share one format. A name with no resource gives a null image, which stays null through
// the conversion, so callers assert on the image or its size before reading pixels.
QImage Picture(const QString& name)
{
    return QImage(QStringLiteral(":/PICTURE/") + name).convertToFormat(QImage::Format_ARGB32);
}

// Adds one for each pixel of the area that passes the test. QRect's bottom() and right() name the
// last row and column inside it, hence the inclusive loops. The area must lie within the image, as
// pixel() has no valid answer outside it.
int Count(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& test)
{
    int hits = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            hits += test(image.pixel(x, y));
    return hits;
}

// Transparent and Opaque accept just the two ends of the alpha range, so a half-blended edge pixel
// counts as neither.
bool Transparent(QRgb c) { return qAlpha(c) == 0; }
bool Opaque(QRgb c) { return qAlpha(c) == 255; }
// Pips, indices and court figures: solid and clearly darker than white card stock.
bool Ink(QRgb c) { return qAlpha(c) >= 128 && std::min({qRed(c), qGreen(c), qBlue(c)}) < 160; }
// Green and blue must be low as well as red high, otherwise white card stock would count. (200,
// 40, 40) passes; a pale edge pixel such as (230, 150, 150) does not.
bool Red(QRgb c) { return qAlpha(c) >= 128 && qRed(c) > 150 && qGreen(c) < 90 && qBlue(c) < 90; }

// The name is the resource name without its prefix. It also becomes the test's name, so it must be
// unique and hold just letters, digits and underscores.
struct Sized {
    std::string name;
    int width, height;
};

std::vector<Sized> ProgramPictures()
{
    std::vector<Sized> all = {{"face1", 927, 394},       {"back0", 71, 96},        {"empty_gold", 71, 96},
                              {"empty_steel", 71, 96},   {"menubar_wood", 680, 72}, {"menubar_stone", 684, 93},
                              {"logo", 360, 110},        {"logo_small", 197, 97}};
    // Adds two pictures for each n, 26 in all, to the eight listed above.
    for (int n = 1; n <= 13; ++n) {
        all.push_back({"build_single_" + std::to_string(n), 71, 96});
        all.push_back({"build_multiple_" + std::to_string(n), 71, 96});
    }
    return all;
}

class ArtPicture : public ::testing::TestWithParam<Sized> {};

TEST_P(ArtPicture, ExistsWithItsSize)
{
    const QImage image = Picture(QString::fromStdString(GetParam().name));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), GetParam().width);
    EXPECT_EQ(image.height(), GetParam().height);
    // A wholly transparent picture of the right size would pass the checks above.
    EXPECT_GT(Count(image, image.rect(), Opaque), 0) << "nothing drawn";
}

INSTANTIATE_TEST_SUITE_P(Art, ArtPicture, ::testing::ValuesIn(ProgramPictures()),
                         [](const ::testing::TestParamInfo<Sized>& test) { return test.param.name; });

// The built-in face sheet: 13 values (ace .. king) across, 4 suits (clubs,
// diamonds, hearts, spades) down, 71 × 96 cells one pixel in from the left.
class ArtFaceSheet : public ::testing::Test {
protected:
    // Suit and value count from 1. Suit 2, value 3 gives x = 71 * 2 + 1 = 143 and y = 96; the last
    // cell, suit 4, value 13, covers x 853 to 923 and y 288 to 383.
    static QRect Cell(int suit, int value) { return {71 * (value - 1) + 1, 96 * (suit - 1), 71, 96}; }

    QImage sheet_ = Picture(QStringLiteral("face1"));
};

TEST_F(ArtFaceSheet, EveryCellHoldsACard)
{
    ASSERT_EQ(sheet_.size(), QSize(927, 394));
    for (int suit = 1; suit <= 4; ++suit)
        for (int value = 1; value <= 13; ++value) {
            const QRect cell = Cell(suit, value);
            // A cell has 6816 pixels, so more than 6134 must be opaque; the rest leaves room for
            // cut corners.
            EXPECT_GT(Count(sheet_, cell, Opaque), cell.width() * cell.height() * 9 / 10)
                << "suit " << suit << " value " << value << " does not fill its cell";
            // More than 227 dark pixels, which a plain white card would not have.
            EXPECT_GT(Count(sheet_, cell, Ink), cell.width() * cell.height() / 30)
                << "suit " << suit << " value " << value << " is blank";
        }
}

TEST_F(ArtFaceSheet, NothingOutsideTheCells)
{
    ASSERT_EQ(sheet_.size(), QSize(927, 394));
    // The cells end at x = 1 + 13 * 71 = 924 and y = 4 * 96 = 384, leaving strips of 3 and 10
    // pixels. The strips overlap in the corners, which does no harm as each is counted by itself.
    for (const QRect& margin : {QRect(0, 0, 1, 394), QRect(924, 0, 3, 394), QRect(0, 384, 927, 10)})
        EXPECT_EQ(Count(sheet_, margin, Transparent), margin.width() * margin.height());
    EXPECT_GT(Count(sheet_, QRect(1, 0, 1, 96), Opaque), 80) << "the first card starts one pixel in";
}

TEST_F(ArtFaceSheet, NeighbouringCellsDiffer)
{
    ASSERT_EQ(sheet_.size(), QSize(927, 394));
    for (int suit = 1; suit <= 4; ++suit)
        for (int value = 1; value <= 13; ++value) {
            const QImage card = sheet_.copy(Cell(suit, value));
            // Comparing just rightwards and downwards meets each adjacent pair once, and the two
            // guards keep Cell inside the grid.
            if (value < 13) {
                EXPECT_NE(card, sheet_.copy(Cell(suit, value + 1))) << "suit " << suit << " value " << value;
            }
            if (suit < 4) {
                EXPECT_NE(card, sheet_.copy(Cell(suit + 1, value))) << "suit " << suit << " value " << value;
            }
        }
}

// Diamonds and hearts (rows 2 and 3) are red; clubs and spades are not. The
// number cards show it without court figures' colours in the way.
TEST_F(ArtFaceSheet, RedSuitsAreTheMiddleRows)
{
    ASSERT_EQ(sheet_.size(), QSize(927, 394));
    for (int suit = 1; suit <= 4; ++suit)
        for (int value = 2; value <= 10; ++value) {
            const int red = Count(sheet_, Cell(suit, value), Red);
            if (suit == 2 || suit == 3) {
                EXPECT_GT(red, 100) << "suit " << suit << " value " << value;
            } else {
                // Not one red pixel is allowed here, while a red suit needs more than 100.
                EXPECT_EQ(red, 0) << "suit " << suit << " value " << value;
            }
        }
}

// More pips, more ink: the number cards run from two to ten left to right.
TEST_F(ArtFaceSheet, NumberCardsRiseLeftToRight)
{
    ASSERT_EQ(sheet_.size(), QSize(927, 394));
    // Each card is compared with the next one, so value stops at 9, whose partner is the ten.
    // Equal counts fail too.
    for (int suit = 1; suit <= 4; ++suit)
        for (int value = 2; value < 10; ++value)
            EXPECT_LT(Count(sheet_, Cell(suit, value), Ink), Count(sheet_, Cell(suit, value + 1), Ink))
                << "suit " << suit << " value " << value;
}

TEST(ArtBack, ShowsTheDeckColourThroughItsOpaqueDesign)
{
    const QImage back = Picture(QStringLiteral("back0"));
    ASSERT_EQ(back.size(), QSize(71, 96));
    const int area = 71 * 96;
    // Both kinds must cover more than 681 of the 6816 pixels, so neither a solid back nor an
    // almost empty one passes.
    EXPECT_GT(Count(back, back.rect(), Transparent), area / 10);
    EXPECT_GT(Count(back, back.rect(), Opaque), area / 10);
}

TEST(ArtBuild, EachValueAndKindHasItsOwnPicture)
{
    for (int n = 1; n <= 13; ++n) {
        const QImage single = Picture(QStringLiteral("build_single_%1").arg(n));
        const QImage multiple = Picture(QStringLiteral("build_multiple_%1").arg(n));
        ASSERT_FALSE(single.isNull());
        ASSERT_FALSE(multiple.isNull());
        EXPECT_NE(single, multiple) << n;
        // There is no picture 14: it would load as null and differ from any real picture, proving
        // nothing.
        if (n < 13) {
            EXPECT_NE(single, Picture(QStringLiteral("build_single_%1").arg(n + 1))) << n;
            EXPECT_NE(multiple, Picture(QStringLiteral("build_multiple_%1").arg(n + 1))) << n;
        }
    }
}

} // namespace
