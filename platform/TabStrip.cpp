/*
 * Puts a tab bar over a frame and keeps both fitted to the strip's size. Layout shrinks the tab
 * font, places the bar and then the frame below it; it runs when a tab is added, on a resize and
 * before ClientRect answers. A change of tab in the bar comes out as Click.
 */
#include "TabStrip.h"

#include <QFrame>
#include <QProxyStyle>
#include <QTabBar>

namespace {

// Tabs with less room beside their captions than the desktop style gives, so
// that more of them fit a narrow strip in a readable font.
class NarrowTabs : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TabBarTabHSpace)
            return std::min(QProxyStyle::pixelMetric(metric, option, widget), 10);
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

} // namespace

TabStrip::TabStrip(QWidget* parent, const QString& name)
    : QWidget(parent), bar_(new QTabBar(this)), panel_(new QFrame(this))
{
    setObjectName(name);
    bar_->setDrawBase(false);
    bar_->setUsesScrollButtons(false);
    auto* style = new NarrowTabs;
    // setStyle doesn't take ownership, so the bar is made the parent and deletes the style with
    // itself.
    style->setParent(bar_);
    bar_->setStyle(style);
    bar_->setExpanding(false);
    bar_->setFocusPolicy(Qt::TabFocus);
    panel_->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    panel_->lower();
    connect(bar_, &QTabBar::currentChanged, this, [this] { emit Click(); });
}

void TabStrip::AddTab(const QString& caption, const QString& key, const QString& toolTip)
{
    const int i = bar_->addTab(caption);
    bar_->setTabData(i, key);
    bar_->setTabToolTip(i, toolTip);
    Layout();
}

int TabStrip::Count() const { return bar_->count(); }
int TabStrip::SelectedIndex() const { return bar_->currentIndex() + 1; }

void TabStrip::Select(int index)
{
    // The bar signals only a change of tab, so a repeated choice has to raise Click here.
    if (index == SelectedIndex())
        emit Click();
    else
        bar_->setCurrentIndex(index - 1);
}

QRect TabStrip::PanelRect() const
{
    const int barHeight = bar_->sizeHint().height();
    // The frame starts one pixel up, under the bar's lower edge: a bar 24 high in a strip of 200
    // gives top 23 and height 177.
    return {0, barHeight - 1, width(), height() - barHeight + 1};
}

QRect TabStrip::ClientRect()
{
    Layout();
    const int inset = panel_->frameWidth() + 1;
    return PanelRect().adjusted(inset, inset, -inset, -inset).translated(pos());
}

// Every tab's caption shows in full: the font shrinks until the tabs fit.
void TabStrip::FitTabs()
{
    // Starts from the strip's own font each time, so the captions grow back when the strip widens;
    // at 6 points shrinking stops even if the tabs are still too wide.
    QFont font = QWidget::font();
    bar_->setFont(font);
    while (bar_->sizeHint().width() > width() - 4 && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        bar_->setFont(font);
    }
}

void TabStrip::Layout()
{
    FitTabs();
    bar_->setGeometry(2, 0, width() - 4, bar_->sizeHint().height());
    panel_->setGeometry(PanelRect());
}

void TabStrip::resizeEvent(QResizeEvent*) { Layout(); }
