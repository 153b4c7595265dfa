#pragma once
// A tab strip: a row of tabs over a framed client area. The pages are the
// caller's own controls, placed over ClientRect(); the strip only tells which
// tab is selected. Tabs are numbered from 1.

#include <QString>
#include <QWidget>

class QFrame;
class QTabBar;

class TabStrip : public QWidget {
    Q_OBJECT
public:
    TabStrip(QWidget* parent, const QString& name);

    void AddTab(const QString& caption, const QString& key, const QString& toolTip);
    int Count() const;
    int SelectedIndex() const;
    // Selects a tab as a click on it does; Click is raised even when it was
    // selected already.
    void Select(int index);
    // The client area under the tabs, in the coordinates of the strip's parent.
    QRect ClientRect();
    QTabBar* Bar() const { return bar_; }

signals:
    void Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect PanelRect() const;
    void FitTabs();
    void Layout();

    QTabBar* bar_ = nullptr;
    QFrame* panel_ = nullptr;
};
