/*
 * Checks the grid's shape, sizes, colours, alignments, bounds and scrolling through its public
 * calls and the pixels it draws. Each test builds a Window, which fixes the screen density before
 * it creates the grid and lifts that setting again at the end. Expected colours come from the
 * grid's own palette and expected text widths from its font and style, so the tests do not depend
 * on a particular theme. A cell's own colour or alignment wins over the one it gets from its
 * place, and several tests turn on that order.
 */
#include "platform/Color.h"
#include "platform/FlexGrid.h"
#include "platform/RuntimeError.h"
#include "platform/Screen.h"
#include "tests/TestSupport.h"

#include <QScrollBar>
#include <QStyle>
#include <gtest/gtest.h>

namespace {

// A grid on a window of its own, on a screen of the given density.
struct Window {
    // The density is set before the grid exists, so that the grid never sees the real screen. The
    // grid gets parent as its Qt parent, which deletes it; nothing here may delete it as well.
    explicit Window(int dpi = 96)
    {
        SetScreenOverride(ScreenMetrics{1280, 1024, dpi, dpi, 24, 24});
        grid = new FlexGrid(&parent, QStringLiteral("GridTest"));
        parent.resize(400, 300);
        parent.show();
    }
    // The override outlives any one window, so it has to be lifted here or later tests would run
    // at this density.
    ~Window() { SetScreenOverride(std::nullopt); }
    QWidget parent;
    FlexGrid* grid;
};

// Fixed cells are expected in the palette's Button colour and the others in Base, converted to the
// integer form that CellBackColor returns.
int32_t HeaderColour(const FlexGrid& g) { return BgrFromColor(g.palette().color(QPalette::Button)); }
int32_t BodyColour(const FlexGrid& g) { return BgrFromColor(g.palette().color(QPalette::Base)); }

// The pixels a text needs in a cell: its advance and the margins cells are drawn with.
int NeededPx(const FlexGrid& g, const QString& text)
{
    // The margin applies on both sides of the text, hence the doubling.
    return g.fontMetrics().horizontalAdvance(text) +
           2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
}

} // namespace

TEST(FlexGrid, FormatStringSetsHeadersAlignmentsAndWidths)
{
    Window w;
    FlexGrid& g = *w.grid;
    g.SetFixedRows(1);
    // A bar separates the columns. A leading <, ^ or > aligns a column left, centre or right and
    // is not part of its header; without a mark the column is left-aligned. Blanks are kept, so
    // the third header is a single blank.
    g.SetFormatString(QStringLiteral("Name |<Your Cards   |^ |>Opponent's Cards"));
    ASSERT_EQ(g.Cols(), 4);
    EXPECT_EQ(g.Rows(), 1);
    const QString headers[] = {"Name ", "Your Cards   ", " ", "Opponent's Cards"};
    const int alignments[] = {FlexGrid::flexAlignLeftCenter, FlexGrid::flexAlignLeftCenter,
                              FlexGrid::flexAlignCenterCenter, FlexGrid::flexAlignRightCenter};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(g.TextMatrix(0, c), headers[c]) << c;
        EXPECT_EQ(g.ColAlignment(c), alignments[c]) << c;
        // No cell has an alignment of its own here, so the header cell reports its column's.
        EXPECT_EQ(g.CellAlignment(0, c), alignments[c]) << c;
        EXPECT_GE(g.columnWidth(c), NeededPx(g, headers[c])) << "the header fits its column: " << c;
        EXPECT_LE(g.columnWidth(c), NeededPx(g, headers[c]) + 3) << "and no more: " << c;
    }
    EXPECT_GT(g.ColWidth(1), g.ColWidth(0)) << "trailing blanks widen a column";
}

TEST(FlexGrid, FormatStringRowHeadersFillTheFirstColumn)
{
    Window w;
    FlexGrid& g = *w.grid;
    // The part before the semicolon gives the columns, the part after it the row headers. These
    // start below the header row, so three of them make four rows, and "Second round" lands in row
    // 2.
    g.SetFormatString(QStringLiteral("^Round|Player;First|Second round|Third"));
    EXPECT_EQ(g.Cols(), 2);
    ASSERT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.TextMatrix(0, 0), QStringLiteral("Round"));
    EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("Second round"));
    EXPECT_EQ(g.TextMatrix(3, 0), QStringLiteral("Third"));
    EXPECT_GE(g.columnWidth(0), NeededPx(g, QStringLiteral("Second round"))) << "the widest row header fits";
}

TEST(FlexGrid, SizesAreInTwipsAtTheScreensDensity)
{
    // An inch has 1440 twips, so 1800 twips are 1800 * 96 / 1440 = 120 pixels at 96 dpi and 150 at
    // 120 dpi. The twips read back must be the same at both densities.
    const struct {
        int dpi;
        int colPx, rowPx, widthPx, heightPx;
    } cases[] = {
        {96, 120, 20, 300, 160},
        {120, 150, 25, 375, 200},
    };
    for (const auto& c : cases) {
        Window w(c.dpi);
        FlexGrid& g = *w.grid;
        g.SetRows(3);
        g.SetCols(2);
        g.SetColWidth(1, 1800);
        g.SetRowHeight(2, 300);
        g.SetWidthTw(4500);
        g.SetHeightTw(2400);
        EXPECT_EQ(g.ColWidth(1), 1800);
        EXPECT_EQ(g.RowHeight(2), 300);
        EXPECT_EQ(g.columnWidth(1), c.colPx) << c.dpi;
        EXPECT_EQ(g.rowHeight(2), c.rowPx) << c.dpi;
        EXPECT_EQ(g.size(), QSize(c.widthPx, c.heightPx)) << c.dpi;
        EXPECT_EQ(g.WidthTw(), 4500);
        EXPECT_EQ(g.HeightTw(), 2400);
    }
}

TEST(FlexGrid, HeadersBodiesAndCellsOfTheirOwnColour)
{
    Window w;
    FlexGrid& g = *w.grid;
    g.SetRows(4);
    g.SetCols(3);
    g.SetFixedRows(1);
    g.SetFixedCols(1);
    EXPECT_NE(HeaderColour(g), BodyColour(g));
    // Being in a fixed row or in a fixed column is enough: this cell is a header by its row, the
    // next one by its column.
    EXPECT_EQ(g.CellBackColor(0, 2), HeaderColour(g));
    EXPECT_EQ(g.CellBackColor(3, 0), HeaderColour(g));
    EXPECT_EQ(g.CellBackColor(2, 1), BodyColour(g));

    g.SetCellBackColor(2, 0, 0x00C0FFFF);
    g.SetCellBackColor(2, 1, 0x00FFFFC0);
    g.SetFixedRows(3);   // row 2 becomes a header row; the cells' own colours stay
    EXPECT_EQ(g.CellBackColor(2, 0), 0x00C0FFFF);
    EXPECT_EQ(g.CellBackColor(2, 1), 0x00FFFFC0);
    // This cell has no colour of its own, so it changes from body to header along with its row.
    EXPECT_EQ(g.CellBackColor(2, 2), HeaderColour(g));

    g.SetRows(6);   // new rows take their kind's colour
    EXPECT_EQ(g.CellBackColor(5, 0), HeaderColour(g));
    EXPECT_EQ(g.CellBackColor(5, 2), BodyColour(g));
}

TEST(FlexGrid, ClearEmptiesCellsAndDropsTheirFormatsButKeepsTheShape)
{
    Window w;
    FlexGrid& g = *w.grid;
    g.SetFixedRows(1);
    g.SetFormatString(QStringLiteral("<A|^Bbbbbbbbbbbb"));
    g.SetRows(3);
    g.SetTextMatrix(2, 1, QStringLiteral("x"));
    g.SetCellBackColor(2, 1, 0x00C0FFFF);
    g.SetCellAlignment(2, 1, FlexGrid::flexAlignLeftTop);
    // The width came from the header's text, so it is noted before Clear removes that text.
    const int width = g.ColWidth(1);

    g.Clear();
    EXPECT_EQ(g.Rows(), 3);
    EXPECT_EQ(g.Cols(), 2);
    EXPECT_EQ(g.ColWidth(1), width);
    EXPECT_EQ(g.TextMatrix(0, 1), QString()) << "headers are cleared too";
    EXPECT_EQ(g.TextMatrix(2, 1), QString());
    EXPECT_EQ(g.CellBackColor(2, 1), BodyColour(g));
    // The ^ in the format string centred the column, and that outlasts Clear; only the cell's own
    // left-top alignment is dropped.
    EXPECT_EQ(g.CellAlignment(2, 1), FlexGrid::flexAlignCenterCenter) << "back to the column's alignment";
}

TEST(FlexGrid, CellsOutsideTheGridAreRefused)
{
    Window w;
    FlexGrid& g = *w.grid;
    g.SetRows(2);
    g.SetCols(3);
    // Each pair breaks one bound and keeps the other index valid, so every bound is tested by
    // itself.
    const std::pair<int, int> outside[] = {{2, 0}, {0, 3}, {-1, 0}, {0, -1}};
    // Before C++20 a lambda cannot capture a structured binding by name, hence the copies r and c.
    for (const auto& [row, col] : outside)
        EXPECT_EQ(ErrorOf([&g, r = row, c = col] { g.SetTextMatrix(r, c, QStringLiteral("x")); }), errSubscript)
            << row << "," << col;
    // Cell (0, 0) exists, so it is the alignment that is refused here.
    EXPECT_THROW(g.SetCellAlignment(0, 0, 9), RuntimeError);
}

TEST(FlexGrid, TheFixedRowStaysInPlaceWhenTheCellsScroll)
{
    Window w;
    FlexGrid& g = *w.grid;
    g.SetRows(30);
    g.SetCols(2);
    g.SetFixedRows(1);
    g.SetTextMatrix(0, 0, QStringLiteral("Round"));
    // Every row gets a different number, or the body could look the same after scrolling.
    for (int r = 1; r < 30; ++r)
        g.SetTextMatrix(r, 0, QString::number(r));
    g.resize(200, 120);
    // With no scroll range the setValue below would move nothing, so the test stops here.
    ASSERT_GT(g.verticalScrollBar()->maximum(), 0) << "thirty rows do not fit";

    const int headerHeight = g.rowHeight(0);
    // A gap is left between the two strips, so that pixels at the header's lower edge count for
    // neither.
    const auto topStrip = [&] { return g.grab(QRect(2, 2, 150, headerHeight - 2)).toImage(); };
    const auto bodyStrip = [&] { return g.grab(QRect(2, headerHeight + 4, 150, 40)).toImage(); };
    const QImage headerBefore = topStrip();
    const QImage bodyBefore = bodyStrip();
    g.verticalScrollBar()->setValue(g.verticalScrollBar()->maximum());
    EXPECT_EQ(topStrip(), headerBefore) << "the header row did not scroll away";
    EXPECT_NE(bodyStrip(), bodyBefore) << "the rows below it did";
}
