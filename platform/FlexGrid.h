#pragma once
// A grid of text cells with fixed (header) rows and columns, as the score
// windows use it. Cells are addressed (row, col) from 0; the first FixedRows
// rows and FixedCols columns are headers drawn on the button colour, and the
// fixed rows stay in place when the grid scrolls. Column widths and row heights
// are in twips. A row or column outside the grid is run-time error 9.
//
// The format string sets up the columns in one go:
//     "<Name   |^Games|>Points;Ann|Ben"
// Each '|'-separated entry is a column: its text becomes the header (row 0),
// its width the width of that text, and a leading '<', '^' or '>' aligns the
// column left, centred or right. Entries after ';' are the row headers of
// column 0 (rows 1 on).

#include <QFont>
#include <QString>
#include <QTableWidget>
#include <cstdint>
#include <vector>

class FlexGrid : public QTableWidget {
    Q_OBJECT
public:
    // Cell alignments: horizontal (left, centre, right) times 3 plus vertical
    // (top, centre, bottom).
    enum Alignment : int {
        flexAlignLeftTop = 0,
        flexAlignLeftCenter = 1,
        flexAlignCenterCenter = 4,
        flexAlignRightCenter = 7,
    };

    FlexGrid(QWidget* parent, const QString& name);

    int Rows() const { return rowCount(); }
    void SetRows(int rows);
    int Cols() const { return columnCount(); }
    void SetCols(int cols);
    void SetFixedRows(int rows);
    void SetFixedCols(int cols);

    void SetFormatString(const QString& format);

    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString& text);

    int ColWidth(int col) const;
    void SetColWidth(int col, int twips);
    // Widens a column, never narrowing it, until text in the given font shows
    // whole in its cells.
    void FitColWidth(int col, const QString& text, const QFont& font);
    // The width in twips a cell needs for a text in a font: the text, the
    // margins an item view draws it with and the grid line.
    int CellWidthTw(const QString& text, const QFont& font) const;
    int RowHeight(int row) const;
    void SetRowHeight(int row, int twips);

    int ColAlignment(int col) const;
    void SetColAlignment(int col, int alignment);
    int CellAlignment(int row, int col) const;
    void SetCellAlignment(int row, int col, int alignment);

    // The colour a cell is drawn on: its own, else the header or cell colour.
    int32_t CellBackColor(int row, int col) const;
    void SetCellBackColor(int row, int col, int32_t bgr);
    void SetForeColor(int32_t bgr);

    // Empties every cell and drops the cells' own colours and alignments;
    // the rows, columns and their sizes stay.
    void Clear();

    // The grid's own size in twips.
    int WidthTw() const;
    void SetWidthTw(int twips);
    int HeightTw() const;
    void SetHeightTw(int twips);

protected:
    void updateGeometries() override;

private:
    QTableWidgetItem* Cell(int row, int col) const;
    void CheckCell(int row, int col) const;
    // Gives every cell an item and every cell without its own colour the
    // colour of its kind (header or body).
    void Restyle();
    void ResetCell(int row, int col);
    bool IsFixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }
    void PlaceFrozenRows();

    int fixedRows_ = 0;
    int fixedCols_ = 0;
    int defaultRowHeightTw_ = 0;
    std::vector<int> colWidthsTw_;
    std::vector<int> rowHeightsTw_;
    std::vector<int> colAlignments_;
    QTableView* frozenRows_ = nullptr;   // the fixed rows, drawn over the top of the scrolling cells
};
