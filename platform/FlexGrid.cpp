/*
 * Shows a table of text cells and lays a second view of the same model over its top, so that the
 * header rows stay put while the rest scrolls. The views share texts, colours and alignments
 * through the model but not sizes, so a size goes to both, with the twips kept in vectors beside
 * them. SetRows and SetCols end in Restyle, which gives every new cell an item; the cell methods
 * rely on that. An item carries a mark when its colour was set for it alone, and Restyle leaves
 * such cells as they are.
 */
#include "FlexGrid.h"

#include "Color.h"
#include "RuntimeError.h"
#include "Screen.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <cmath>

namespace {

// The background alone cannot tell this, since ResetCell and Restyle also set one on header and
// body cells.
constexpr int kOwnColorRole = Qt::UserRole;       // true when the cell has a colour of its own
constexpr int kAlignmentRole = Qt::UserRole + 1;  // the cell's alignment number


// The number indexes both tables unchecked, so it must have passed CheckAlignment. For example 7
// gives 7 / 3 = 2, right, and 7 % 3 = 1, centred vertically.
Qt::Alignment QtAlignment(int alignment)
{
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    return horizontal[alignment / 3] | vertical[alignment % 3];
}

void CheckAlignment(int alignment)
{
    if (alignment < 0 || alignment > 8)
        RaiseError(errInvalidCall);
}

void SetUpView(QTableView* view)
{
    // Columns and rows take any size the program gives, down to nothing.
    for (QHeaderView* header : {view->horizontalHeader(), view->verticalHeader()}) {
        header->hide();
        header->setMinimumSectionSize(0);
    }
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setFocusPolicy(Qt::NoFocus);
    view->setWordWrap(false);
    // Scroll values are then pixels in both views, so one view's value can be handed to the other
    // as it is.
    view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
}

} // namespace

FlexGrid::FlexGrid(QWidget* parent, const QString& name) : QTableWidget(parent), frozenRows_(new QTableView(this))
{
    setObjectName(name);
    SetUpView(this);
    SetUpView(frozenRows_);
    // Texts, alignments and colours set on the items show in the overlay without any copying.
    frozenRows_->setModel(model());
    frozenRows_->setFrameShape(QFrame::NoFrame);
    frozenRows_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozenRows_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozenRows_->hide();
    // The overlay and the viewport are both children of the grid. The overlay has to be the upper
    // one, or the scrolling cells would cover the headers.
    viewport()->stackUnder(frozenRows_);
    // The overlay follows sideways only. Its vertical position is not connected, so it stays at
    // row 0.
    connect(horizontalScrollBar(), &QAbstractSlider::valueChanged, frozenRows_->horizontalScrollBar(),
            &QAbstractSlider::setValue);
    defaultRowHeightTw_ = PxToTwipsY(fontMetrics().height() + 3);
    verticalScrollBar()->setSingleStep(TwipsToPxY(defaultRowHeightTw_));
}

void FlexGrid::CheckCell(int row, int col) const
{
    if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
        RaiseError(errSubscript);
}

QTableWidgetItem* FlexGrid::Cell(int row, int col) const
{
    CheckCell(row, col);
    return item(row, col);
}

void FlexGrid::SetRows(int rows)
{
    setRowCount(rows);
    // Rows that remain keep their heights and new ones get the default: going from 3 rows to 5
    // adds two default heights. The loop then gives all of them to both views.
    rowHeightsTw_.resize(static_cast<size_t>(rows), defaultRowHeightTw_);
    for (int r = 0; r < rows; ++r) {
        const int px = TwipsToPxY(rowHeightsTw_[static_cast<size_t>(r)]);
        setRowHeight(r, px);
        frozenRows_->setRowHeight(r, px);
    }
    Restyle();
}

void FlexGrid::SetCols(int cols)
{
    setColumnCount(cols);
    colWidthsTw_.resize(static_cast<size_t>(cols), PxToTwipsX(horizontalHeader()->defaultSectionSize()));
    // This must be done before Restyle, because ResetCell reads the column's alignment for each
    // item it makes.
    colAlignments_.resize(static_cast<size_t>(cols), flexAlignLeftCenter);
    for (int c = 0; c < cols; ++c) {
        const int px = TwipsToPxX(colWidthsTw_[static_cast<size_t>(c)]);
        setColumnWidth(c, px);
        frozenRows_->setColumnWidth(c, px);
    }
    Restyle();
}

void FlexGrid::SetFixedRows(int rows)
{
    fixedRows_ = rows;
    Restyle();
    PlaceFrozenRows();
}

// Fixed columns are only coloured as headers. No overlay holds them, so they move with the other
// columns when the grid scrolls sideways.
void FlexGrid::SetFixedCols(int cols)
{
    fixedCols_ = cols;
    Restyle();
}

void FlexGrid::SetFormatString(const QString& format)
{
    // Without a semicolon this is -1, and left(-1) gives the whole string, so every entry is a
    // column. With "<Name|^Games;Ann|Ben" there are two columns and two row headers, hence three
    // rows.
    const int semicolon = static_cast<int>(format.indexOf(QLatin1Char(';')));
    const QStringList columns = format.left(semicolon).split(QLatin1Char('|'));
    const QStringList rowHeaders =
        semicolon < 0 ? QStringList() : format.mid(semicolon + 1).split(QLatin1Char('|'));
    SetCols(static_cast<int>(columns.size()));
    if (!rowHeaders.isEmpty())
        SetRows(static_cast<int>(rowHeaders.size()) + 1);
    // The column setters below check their column together with row 0, so they would raise an
    // error in a grid without rows.
    if (Rows() == 0)
        SetRows(1);

    const auto widthOf = [&](const QString& text) { return CellWidthTw(text, font()); };
    for (int c = 0; c < Cols(); ++c) {
        QString text = columns[c];
        // The place of the first character in "<^>" picks the alignment: '^' gives 1, centred. An
        // empty text would be found at 0, which is why it is tested for below.
        const int marker = static_cast<int>(QStringLiteral("<^>").indexOf(text.left(1)));
        if (!text.isEmpty() && marker >= 0) {
            static const int byMarker[] = {flexAlignLeftCenter, flexAlignCenterCenter, flexAlignRightCenter};
            SetColAlignment(c, byMarker[marker]);
            text.remove(0, 1);
        }
        SetTextMatrix(0, c, text);
        SetColWidth(c, widthOf(text));
    }
    for (int r = 1; r <= rowHeaders.size(); ++r) {
        SetTextMatrix(r, 0, rowHeaders[r - 1]);
        // Column 0 already has the width of its header text, so row headers may only widen it.
        SetColWidth(0, std::max(ColWidth(0), widthOf(rowHeaders[r - 1])));
    }
}

int FlexGrid::CellWidthTw(const QString& text, const QFont& font) const
{
    // The width the style gives an item of that text, as a view sizes a
    // column to its contents.
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.font = font;
    option.fontMetrics = QFontMetrics(font);
    option.text = text;
    // Without this flag the style leaves the text out of the size.
    option.features |= QStyleOptionViewItem::HasDisplay;
    const int itemPx = style()->sizeFromContents(QStyle::CT_ItemViewItem, &option, QSize(), this).width();
    const int gridLine = showGrid() ? 1 : 0;
    return PxToTwipsX(itemPx + gridLine);
}

void FlexGrid::FitColWidth(int col, const QString& text, const QFont& font)
{
    const int needed = CellWidthTw(text, font);
    if (ColWidth(col) < needed)
        SetColWidth(col, needed);
}

QString FlexGrid::TextMatrix(int row, int col) const { return Cell(row, col)->text(); }

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) { Cell(row, col)->setText(text); }

int FlexGrid::ColWidth(int col) const
{
    CheckCell(0, col);
    return colWidthsTw_[static_cast<size_t>(col)];
}

void FlexGrid::SetColWidth(int col, int twips)
{
    // Row 0 stands in for the missing row number, so a grid with no rows refuses every column.
    CheckCell(0, col);
    // The twips are kept as given, so ColWidth returns the number that was set, whatever the
    // conversion to pixels does to it.
    colWidthsTw_[static_cast<size_t>(col)] = twips;
    setColumnWidth(col, TwipsToPxX(twips));
    frozenRows_->setColumnWidth(col, TwipsToPxX(twips));
}

int FlexGrid::RowHeight(int row) const
{
    CheckCell(row, 0);
    return rowHeightsTw_[static_cast<size_t>(row)];
}

void FlexGrid::SetRowHeight(int row, int twips)
{
    CheckCell(row, 0);
    rowHeightsTw_[static_cast<size_t>(row)] = twips;
    setRowHeight(row, TwipsToPxY(twips));
    frozenRows_->setRowHeight(row, TwipsToPxY(twips));
    // The overlay is as high as the fixed rows together, so it must be fitted again when one of
    // them changes.
    PlaceFrozenRows();
}

int FlexGrid::ColAlignment(int col) const
{
    CheckCell(0, col);
    return colAlignments_[static_cast<size_t>(col)];
}

void FlexGrid::SetColAlignment(int col, int alignment)
{
    CheckCell(0, col);
    CheckAlignment(alignment);
    colAlignments_[static_cast<size_t>(col)] = alignment;
    // This replaces alignments given to single cells before, in the header rows too.
    for (int r = 0; r < Rows(); ++r)
        SetCellAlignment(r, col, alignment);
}

int FlexGrid::CellAlignment(int row, int col) const { return Cell(row, col)->data(kAlignmentRole).toInt(); }

void FlexGrid::SetCellAlignment(int row, int col, int alignment)
{
    CheckAlignment(alignment);
    QTableWidgetItem* cell = Cell(row, col);
    // The number is kept for CellAlignment to return; the Qt alignment beside it is what the views
    // draw by.
    cell->setData(kAlignmentRole, alignment);
    cell->setTextAlignment(QtAlignment(alignment));
}

int32_t FlexGrid::CellBackColor(int row, int col) const { return BgrFromColor(Cell(row, col)->background().color()); }

void FlexGrid::SetCellBackColor(int row, int col, int32_t bgr)
{
    QTableWidgetItem* cell = Cell(row, col);
    cell->setData(kOwnColorRole, true);
    cell->setBackground(ColorFromBgr(bgr));
}

void FlexGrid::SetForeColor(int32_t bgr)
{
    // Each view has a palette of its own, so both have to be given the colour.
    for (QTableView* view : {static_cast<QTableView*>(this), frozenRows_}) {
        QPalette pal = view->palette();
        pal.setColor(QPalette::Text, ColorFromBgr(bgr));
        view->setPalette(pal);
    }
}

void FlexGrid::Clear()
{
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c)
            ResetCell(r, c);
}

void FlexGrid::ResetCell(int row, int col)
{
    QTableWidgetItem* cell = item(row, col);
    if (cell == nullptr) {
        cell = new QTableWidgetItem();
        cell->setFlags(Qt::ItemIsEnabled);
        // The table owns the item from here on. It must be in place before SetCellAlignment, which
        // looks it up by row and column.
        setItem(row, col, cell);
    }
    cell->setText(QString());
    cell->setData(kOwnColorRole, false);
    SetCellAlignment(row, col, colAlignments_[static_cast<size_t>(col)]);
    cell->setBackground(palette().color(IsFixed(row, col) ? QPalette::Button : QPalette::Base));
}

void FlexGrid::Restyle()
{
    for (int r = 0; r < Rows(); ++r)
        for (int c = 0; c < Cols(); ++c) {
            QTableWidgetItem* cell = item(r, c);
            if (cell == nullptr)
                ResetCell(r, c);
            else if (!cell->data(kOwnColorRole).toBool())
                cell->setBackground(palette().color(IsFixed(r, c) ? QPalette::Button : QPalette::Base));
        }
}

int FlexGrid::WidthTw() const { return PxToTwipsX(width()); }
void FlexGrid::SetWidthTw(int twips) { resize(TwipsToPxX(twips), height()); }
int FlexGrid::HeightTw() const { return PxToTwipsY(height()); }
void FlexGrid::SetHeightTw(int twips) { resize(width(), TwipsToPxY(twips)); }

void FlexGrid::updateGeometries()
{
    // The base class goes first: it settles the scroll bars, and with them the viewport the
    // overlay is fitted to.
    QTableWidget::updateGeometries();
    PlaceFrozenRows();
}

void FlexGrid::PlaceFrozenRows()
{
    int height = 0;
    // There may be more fixed rows asked for than the grid has, for example when they are set
    // before the rows.
    for (int r = 0; r < std::min(fixedRows_, Rows()); ++r)
        height += rowHeight(r);
    const QRect area = viewport()->geometry();
    frozenRows_->setGeometry(area.x(), area.y(), area.width(), std::min(height, area.height()));
    // Resizing can change the overlay's scroll range and clamp its value, so it is set again from
    // the grid's.
    frozenRows_->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    frozenRows_->setVisible(height > 0);
}
