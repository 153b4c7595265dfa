#pragma once
// A status bar of numbered panels along the bottom of a window. Each panel has
// a width in twips, an alignment, a bevel and a way of sizing itself; a
// time-of-day panel keeps its own text current.

#include <QString>
#include <QTime>
#include <QTimer>
#include <QWidget>
#include <vector>

// How long from the time of day now until just past the next minute's turn,
// when a time-of-day panel shows the new time.
int MsToNextMinute(const QTime& now);

class StatusBar : public QWidget {
    Q_OBJECT
public:
    enum Alignment { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };
    enum Bevel { NoBevel = 0, Inset = 1, Raised = 2 };
    enum AutoSize { FixedWidth = 0, Spring = 1, Contents = 2 };
    enum Style { TextPanel = 0, TimePanel = 5 };

    struct Panel {
        QString key;
        QString toolTip;
        QString text;
        int widthTw = 1440;
        int minWidthTw = 0;
        int autoSize = FixedWidth;
        int alignment = AlignLeft;
        int bevel = Inset;
        int style = TextPanel;
    };

    explicit StatusBar(QWidget* parent, const QString& name = QStringLiteral("StatusBar1"));

    // Panels are numbered from 1.
    int AddPanel(const Panel& panel);
    int Count() const { return static_cast<int>(panels_.size()); }
    const Panel& Panels(int index) const;
    QString Text(int index) const;
    void SetText(int index, const QString& text);
    void SetWidthTw(int index, int widthTw);

    // The panel at x pixels from the bar's left edge; 0 when none.
    int PanelAt(int x) const;
    // Each panel's left edge and width in pixels, as last laid out.
    QRect PanelRect(int index) const;
    // Where a panel's text is drawn: the panel less its bevel and margins.
    QRect TextRect(int index) const;

signals:
    void PanelClick(int button, int x, int y);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    Panel& At(int index);
    void Layout();
    void StartClock();
    static QString TimeOfDayText();

    std::vector<Panel> panels_;
    std::vector<QRect> rects_;
    QTimer clock_{this};
};
