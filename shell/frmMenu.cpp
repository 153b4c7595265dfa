/*
 * Shows one of five menus as a list in a frameless window that leaves the keyboard focus where it
 * is. LoadList notes the menu in gMenuNo, has MenuRows build the texts from a snapshot of the
 * globals and sizes the window; FitHeight may then shorten it. Mouse events are caught on the
 * list's viewport: moving selects a row, and pressing stores it in gMenuItem and may act on it at
 * once. CloseWithChoice ends a completed choice by setting gMenuPicked and unloading, whereas a
 * loss of focus unloads without it.
 */
#include "shell/frmMenu.h"

#include "game/frmPic.h"
#include "game/frmStdSm.h"
#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modUtil.h"
#include "platform/Color.h"
#include "platform/Dialogs.h"
#include "platform/Screen.h"
#include "platform/Wait.h"
#include "shell/modMusic.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// A separator is an ordinary row known by its text alone, so the rows must use this very constant
// for IsMenuSeparator to find them.
const QString kSeparator(21, QChar(0x2014));
const QChar kTab(QLatin1Char('\t'));

// Sizes in twips as the window is designed.
constexpr int kListLeftTw = 210;
constexpr int kListTopTw = 180;
constexpr int kDesignListWidthTw = 2800;
constexpr int kDesignListHeightTw = 2000;
constexpr int kHeaderHeightTw = 510;
constexpr int kWindowBelowListTw = 400;   // the window's height beyond its list's
constexpr int kMusicExtentPx = 500;

QString Row(const char* command, const char* key = nullptr)
{
    QString row = QString::fromUtf8(command);
    if (key != nullptr)
        row += kTab + QString::fromUtf8(key);
    return row;
}

// The game menu and the host's Internet menu share these two rows. Their wording depends on
// gameOver, where -1 means that no game is going on.
QString GameRow0(const MenuState& s) { return Row(s.gameOver == -1 ? "Start New Game" : "New Round", "F2"); }
QString GameRow1(const MenuState& s)
{
    return Row(s.gameOver == -1 ? "Setup Game Points" : "New Game or Change Points", "F3");
}

// A row's command and its key hint, after a tab; a row without one has no hint.
std::pair<QString, QString> SplitRow(const QString& row)
{
    const qsizetype tab = row.indexOf(kTab);
    if (tab >= 0)
        return {row.left(tab), row.mid(tab + 1)};
    return {row, QString()};
}

// A row's command text, and its key hint in a column at the tab stop. The
// selection is the menu's only highlight.
class MenuRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void SetTabStop(int px) { tabStop_ = px; }
    // A width beyond the viewport's is what gives the list something to scroll sideways; 0 asks
    // for no extra width.
    void SetExtent(int px) { extent_ = px; }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QString row = index.data().toString();
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        // The view uses one painter for its rows, so pen, font and clipping must be put back. The
        // clipping keeps a long text inside its own row.
        p->save();
        p->setClipRect(option.rect);
        if (selected)
            p->fillRect(option.rect, option.palette.highlight());
        p->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
        p->setFont(option.font);
        const QRect text = option.rect.adjusted(2, 0, 0, 0);
        const auto [command, hint] = SplitRow(row);
        p->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, command);
        // The tab stop counts from the left edge of the text, not of the row, which is also how
        // KeyColumn measures it.
        if (!hint.isEmpty())
            p->drawText(text.adjusted(tabStop_, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, hint);
        p->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        return {std::max(extent_, 1), QFontMetrics(option.font).height() + 1};
    }

private:
    int tabStop_ = 0;
    int extent_ = 0;
};

// Where the key hints start, in pixels from the rows' text: the menu's tab
// stop in dialog units (a quarter of the font's "x" each), moved right of the
// longest command and left of the list's edge when a hint would not fit.
int KeyColumn(const QStringList& rows, int tabStopDlu, const QFont& font, int listWidthPx)
{
    const QFontMetrics metrics(font);
    // With an "x" 7 pixels wide, a stop of 100 units is 100 * 7 / 4 = 175 pixels. A command of 180
    // pixels with a hint moves it to 192. In a list of 226 pixels whose widest hint takes 40, the
    // last line brings it back to 226 - 40 - 10 = 176, so keeping the hint in view wins over the
    // gap.
    int column = tabStopDlu * metrics.horizontalAdvance(QLatin1Char('x')) / 4;
    int widestKey = 0;
    for (const QString& row : rows) {
        const auto [command, hint] = SplitRow(row);
        // Rows without a hint do not count, so a long command of that kind does not push the
        // column to the right.
        if (hint.isEmpty())
            continue;
        column = std::max(column, metrics.horizontalAdvance(command) + 12);
        widestKey = std::max(widestKey, metrics.horizontalAdvance(hint));
    }
    return std::min(column, listWidthPx - widestKey - 10);
}

} // namespace

bool IsMenuSeparator(const QString& row) { return row == kSeparator; }

// Returns the full count if the rows fit or their height is unknown. Otherwise, 13 rows of 255
// twips with 125 extra need 3440; in a room of 2000 that leaves (2000 - 125) / 255 = 7.35, so 7
// rows. Too little room still gives one row, and an empty list gives 0, which also keeps the
// clamp's lower bound from passing its upper one.
int MenuRowsOnView(int rows, double rowTw, double extraTw, double listRoomTw)
{
    if (rowTw <= 0 || rows * rowTw + extraTw <= listRoomTw)
        return rows;
    const int fit = static_cast<int>(std::floor((listRoomTw - extraTw) / rowTw));
    return std::clamp(fit, std::min(rows, 1), rows);
}

// Copying the globals into a state lets MenuRows work from its arguments alone.
MenuState CurrentMenuState()
{
    MenuState s;
    s.gameOver = gGameOver;
    s.compactLayout = gCompactLayout;
    s.netGame = gNetGame;
    s.netRole = gNetRole;
    s.showOpponentCards = gShowOpponentCards;
    // IsLoaded is asked first because using the form reference would load the main window. Without
    // that window the bar counts as shown. isHidden tells whether the bar itself was hidden, so a
    // bar in a window not yet on screen still counts as shown.
    s.statusBarShown = !frmVorano.IsLoaded() || !frmVorano->StatusBar1->isHidden();
    s.songs = gSongs.Items();
    return s;
}

// A row's position is its identity: the press handlers test numbers such as 1 for Sound and 9 for
// the Internet site. Inserting or moving a row means changing those numbers too. An unknown menu
// gives an empty list.
QStringList MenuRows(int menu, const MenuState& s)
{
    switch (menu) {
    case kGameMenu:
        return {GameRow0(s),
                GameRow1(s),
                Row("Change/New Player", "Ctrl+P"),
                kSeparator,
                Row("Save", "Ctrl+S"),
                Row("Restore", "Ctrl+R"),
                kSeparator,
                Row("Previous Turn", "F4"),
                Row("Restart Current Round", "Ctrl+F2"),
                kSeparator,
                Row("Scores and Stats", "F8"),
                kSeparator,
                Row("Exit", "F12")};
    case kSettingsMenu:
        return {Row("Speed", "F5"),
                Row("Sound"),
                kSeparator,
                Row("Preferences", "F6"),
                kSeparator,
                Row("Table Background", "Up/Down arrows"),
                Row("Game Background", "CTRL+arrows"),
                Row("Add Background"),
                kSeparator,
                Row(s.compactLayout != 0 ? "Layout-Move cards down" : "Layout-Move cards up")};
    case kInternetMenu: {
        QStringList rows = {s.netGame == kNetOffline  ? Row("Start Internet Game", "F9")
                            : s.netRole != kNetRemote ? Row("Host - END Internet Game")
                                                      : Row("Remote - END Internet Game"),
                            Row("Internet Game Scores"), kSeparator};
        // A joined game adds row 3 on both sides and rows 4 to 10 for the host, so the rows they
        // share keep the same numbers.
        if (s.netGame >= kNetJoined && s.netGame != kNetConnecting) {
            rows << Row("Save This Game");
            if (s.netRole == kNetHost)
                rows << Row("Send Saved Internet Game") << kSeparator << Row("Backup to Previous Turn", "F4")
                     << Row("Restart Current Game") << kSeparator << GameRow0(s) << GameRow1(s);
        }
        return rows;
    }
    case kHelpMenu:
        return {Row("Help - User's Manual", "F1"),
                Row("Tutorial"),
                Row("Play Next Sample Game"),
                Row(s.showOpponentCards == -1 ? "Turn Peek Off" : "Turn Peek ON"),
                kSeparator,
                Row(s.statusBarShown ? "Hide Status Bar" : "Show Status Bar", "F11"),
                Row("Running Tally", "Ctrl+F11"),
                Row("Scoring Points", "Spacebar"),
                kSeparator,
                Row("Visit the Internet Site"),
                Row("About")};
    case kMusicMenu: {
        QStringList rows = {Row("Add Song to Play List")};
        // With two or more songs the titles start at row 4, otherwise at row 2. LoadList sets
        // firstSongRow_ by the same test, and the two must agree.
        if (s.songs.size() >= 2)
            rows << Row("Play All") << Row("Next Song");
        rows << kSeparator;
        for (const QString& song : s.songs)
            rows << GetFileTitle(song);
        return rows;
    }
    default:
        return {};
    }
}

FrmMenu::FrmMenu() : Form(QStringLiteral("frmMenu"))
{
    // The window refuses focus and is shown without being activated, so the window that had the
    // keyboard keeps it while the menu is open.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);

    const char* headers[] = {"menutop_wood", "menutop_stone"};
    for (int i : {0, 1}) {
        auto* header = new ImageBox(this, QStringLiteral("imgTop"), i);
        header->SetStretch(true);
        header->SetPicture(ProgramPicture(QString::fromLatin1(headers[i])));
        header->setGeometry(0, 0, TwipsToPxX(kDesignListWidthTw + 500), TwipsToPxY(kHeaderHeightTw));
        header->hide();
        imgTop.Set(i, header);
    }

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    List1->setFont(font);
    List1->setGeometry(TwipsToPxX(kListLeftTw), TwipsToPxY(kListTopTw), TwipsToPxX(kDesignListWidthTw),
                       TwipsToPxY(kDesignListHeightTw));
    // LoadList casts the list's delegate back to this class unchecked, so no other kind of
    // delegate may be set here.
    List1->setItemDelegate(new MenuRowDelegate(List1));
    // Rows are equally high, which lets LoadList and FitHeight measure row 0 for the rest.
    List1->setUniformItemSizes(true);
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setFocusPolicy(Qt::NoFocus);
    List1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List1->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Without tracking, moves would arrive only while a button is held, and the highlight would
    // not follow the pointer.
    List1->setMouseTracking(true);
    // A scroll area gets its mouse events through its viewport, so a filter on List1 itself would
    // miss them.
    List1->viewport()->installEventFilter(this);
    List1->raise();
}

void FrmMenu::Form_Load()
{
    topper_ = std::make_unique<Class1>();
    // The wish must be stored before TopForm, which reads it.
    topper_->OnTop(true);
    topper_->TopForm(this);
    // The menu does not take the focus, so it cannot wait to lose it; it watches the whole
    // program's focus instead. Naming this as the context ends the connection when the form is
    // deleted.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this,
            [this](QWindow* focus) { RunHandler([this, focus] { FocusMoved(focus); }); });
    QPalette pal = List1->palette();
    pal.setColor(QPalette::Base, pal.color(QPalette::ToolTipBase));
    pal.setColor(QPalette::Text, Qt::black);
    List1->setPalette(pal);
}

void FrmMenu::Form_Unload(int& /*cancel*/)
{
    if (topper_)
        topper_->OnTop(false);
    topper_.reset();
    // Cleared here as well as in CloseWithChoice, so that closing without a choice also marks the
    // menu as closed.
    gMenuOpen = 0;
}

// Must run before FitHeight, which works from the heightTw_ and extraTw_ set here.
void FrmMenu::LoadList(int index)
{
    // The list's width and its key column by menu.
    const bool narrow = index == kInternetMenu || index == kHelpMenu;
    const double listWidthTw = kDesignListWidthTw + (narrow ? 300 : 600);
    const int tabStopDlu = index == kInternetMenu ? 90 : index == kHelpMenu ? 80 : 100;
    auto* rows = static_cast<MenuRowDelegate*>(List1->itemDelegate());
    // The window is 500 twips wider than its list: 210 to the left and 290 to the right. The help
    // menu's list is 2800 + 300 = 3100 wide, its window 3600.
    widthTw_ = listWidthTw + 500;

    ImageBox* header = imgTop(gMenuStyle != 0 ? 1 : 0);
    header->resize(TwipsToPxX(widthTw_), TwipsToPxY(kHeaderHeightTw));
    header->show();

    gMenuNo = index;
    const MenuState state = CurrentMenuState();
    const QStringList texts = MenuRows(index, state);
    List1->clear();
    List1->addItems(texts);
    rows->SetTabStop(KeyColumn(texts, tabStopDlu, List1->font(), TwipsToPxX(listWidthTw)));
    double extraTw = 125;
    // Put back first, since an earlier music menu may have left its wide rows and its scroll bar
    // setting behind.
    rows->SetExtent(0);
    List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (index == kMusicMenu) {
        extraTw = state.songs.size() <= 1 ? 750 : 600;
        firstSongRow_ = state.songs.size() >= 2 ? 4 : 2;
        rows->SetExtent(kMusicExtentPx);
        List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        List1->setCurrentRow(0);
    }

    extraTw_ = extraTw;
    double listHeightTw = kDesignListHeightTw;
    // An empty list reports no height, and the design height then stays. Otherwise 13 rows of 17
    // pixels, at 15 twips a pixel, give 13 * 255 + 125 = 3440 twips for the list and 3840 for the
    // window.
    const int itemHeight = List1->sizeHintForRow(0);
    if (itemHeight > 0)
        listHeightTw = List1->count() * (itemHeight * TwipsPerPixelY()) + extraTw;
    heightTw_ = listHeightTw + kWindowBelowListTw;
    List1->setGeometry(TwipsToPxX(kListLeftTw), TwipsToPxY(kListTopTw), TwipsToPxX(listWidthTw),
                       TwipsToPxY(listHeightTw));
    resize(TwipsToPxX(widthTw_), TwipsToPxY(heightTw_));
}

// Shrinks the window but does not enlarge it. The list is cut to whole rows: if the 3840 twips
// above may be at most 2400, 7 rows stay on view, the list becomes 7 * 255 + 125 = 1910 and the
// window 2310. The other rows are reached with the vertical scroll bar.
void FrmMenu::FitHeight(double maxHeightTw)
{
    const int itemHeight = List1->sizeHintForRow(0);
    if (heightTw_ <= maxHeightTw || itemHeight <= 0)
        return;
    const double rowTw = itemHeight * TwipsPerPixelY();
    const int onView = MenuRowsOnView(List1->count(), rowTw, extraTw_, maxHeightTw - kWindowBelowListTw);
    const double listHeightTw = onView * rowTw + extraTw_;
    heightTw_ = listHeightTw + kWindowBelowListTw;
    List1->resize(List1->width(), TwipsToPxY(listHeightTw));
    List1->scrollToTop();
    resize(width(), TwipsToPxY(heightTw_));
}

bool FrmMenu::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != List1->viewport())
        return Form::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        RunHandler([this, at] { List1_MouseMove(at); });
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Both clicks of a double click act, as two presses.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int button = ButtonNumber(mouse->button());
        const QPoint at = mouse->position().toPoint();
        RunHandler([this, button, at] { List1_MouseDown(button, at); });
        return true;
    }
    // The press has already acted, so the release is kept from the list's own handling.
    case QEvent::MouseButtonRelease:
        return true;
    default:
        return Form::eventFilter(watched, event);
    }
}

void FrmMenu::List1_MouseMove(const QPoint& at)
{
    const int row = List1->indexAt(at).row();
    if (row >= 0) {
        List1->setCurrentRow(row);
    } else {
        // Off the rows both the selection and the current row are cleared, so no row stays
        // highlighted.
        List1->clearSelection();
        List1->setCurrentRow(-1);
    }
}

void FrmMenu::List1_MouseDown(int button, const QPoint& at)
{
    // A pop-up or a file dialog below runs a loop of its own, in which the
    // main window may close this window; it is deleted only after we return.
    KeepAlive hold(this);
    // While this is true FocusMoved ignores focus changes, or a dialog opened from here would
    // close the menu. The rollback restores the old value on each return path.
    const QScopedValueRollback<bool> acting(acting_, true);
    const int row = List1->indexAt(at).row();
    // A press off the rows stores -1. The music menu stays open then, while the others close with
    // that value.
    gMenuItem = row;
    if (row >= 0) {
        List1->setCurrentRow(row);
        if (IsMenuSeparator(List1->item(row)->text()))
            return;
    }

    if (gMenuNo == kMusicMenu) {
        if (!MusicRowClicked(button))
            return;
    } else if (gMenuNo == kSettingsMenu && row == 1) {
        // Whatever happens in the pop-up, the menu closes: the entry has switched the effects itself.
        FrmPic* pic = frmPic.get();
        PopupMenu(pic->NoiseControl, pic->mnuNoise.Exists(gSoundOff) ? pic->mnuNoise(gSoundOff) : nullptr);
        // After a nested event loop the form may have been unloaded already; hold keeps the object
        // valid for this test.
        if (IsUnloaded())
            return;
    } else if (gMenuNo == kHelpMenu && row == 9) {
        // A dismissed pop-up leaves the menu open.
        frmPic->iNetChoice = 0;
        PopupMenu(frmPic->ToInternet);
        if (IsUnloaded() || frmPic->iNetChoice == 0)
            return;
    }
    CloseWithChoice();
}

// Songs count from 1, and 0 stands for a row that is no song. With firstSongRow_ at 4, row 5 is
// song 2.
int FrmMenu::SongPosition(int row) const
{
    if (gMenuNo != kMusicMenu || row < firstSongRow_ || row >= List1->count())
        return 0;
    return row - firstSongRow_ + 1;
}

// Returns true if the menu should close with its choice, and false if it is to stay open or has
// been unloaded meanwhile.
bool FrmMenu::MusicRowClicked(int button)
{
    const int row = gMenuItem;
    const int position = SongPosition(row);
    if (button == vbRightButton) {
        // Only a song row answers the right button, and the menu stays open.
        if (position == 0)
            return false;
        PopupMenu(frmPic->Music);
        if (IsUnloaded() || gRemoveSong != -1)
            return false;
        if (position <= gSongs.Count())
            gSongs.Remove(position);
        // takeItem hands the item over to the caller, so it must be deleted here. firstSongRow_
        // stays as it is, because the rows above the songs are not rebuilt.
        delete List1->takeItem(row);
        List1->update();
        gRemoveSong = 0;
        SaveMusicList();
        return false;
    }

    if (row == 0) {
        // Emptied first, so that a path found after AddSong is a new one. The menu closes even if
        // none was added.
        gNewSongPath.clear();
        AddSong();
        if (IsUnloaded())
            return false;
        if (!gNewSongPath.isEmpty())
            PlaySong(gNewSongPath);
        return true;
    }
    // Play All and Next Song exist only in the long layout; in the short one row 2 can be a song.
    const bool listRows = firstSongRow_ == 4;
    if (listRows && (row == 1 || row == 2)) {
        // Play All (1) or Next Song (2): the music button's handler plays the
        // list once the menu has gone.
        if (IsMusicPlaying())
            StopMusic();
        DoEvents();
        if (IsUnloaded())
            return false;
        gMusicChoice = row;
        // Next Song wraps round: with 3 songs, index 1 leads to 2, but after index 3 the value 4
        // is past the end and play starts again at 1.
        gPlayFrom = row == 1 || gSongIndex + 1 > gSongs.Count() ? 1 : gSongIndex + 1;
        return true;
    }
    if (position == 0 || position > gSongs.Count())
        return false;
    PlaySong(gSongs(position));
    // Next Song counts on from this index.
    gSongIndex = position;
    return true;
}

void FrmMenu::FocusMoved(QWindow* focus)
{
    // No window of the program has the keyboard while another program has it.
    if (focus == nullptr || acting_ || IsUnloaded() || focus == windowHandle())
        return;
    if (focus->type() == Qt::Popup || (frmVorano.IsLoaded() && focus == frmVorano->windowHandle()))
        return;
    // Focus has gone to some other window of the program, so the menu goes without setting
    // gMenuPicked.
    Unload();
}

// The flags are set before Unload, so code that runs during the unloading already sees the choice
// and a closed menu.
void FrmMenu::CloseWithChoice()
{
    gMenuPicked = -1;
    gMenuOpen = 0;
    Unload();
}
