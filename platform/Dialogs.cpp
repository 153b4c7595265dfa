#include "Dialogs.h"

#include "Color.h"
#include "DesktopSession.h"
#include "NestedLoop.h"

#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QCursor>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QSpacerItem>
#include <QStyle>
#include <QTimer>
#include <QWindow>
#include <QMargins>
#include <algorithm>
#include <deque>
#include <map>

namespace {

struct Script {
    bool enabled = false;
    std::function<void(const ShownDialog&)> onUnscripted;
    std::function<void(const ShownDialog&)> onShown;
    std::deque<DialogAnswer> answers;
    std::vector<ShownDialog> log;
};

Script& TheScript()
{
    static Script script;
    return script;
}

// The answer a box gives when nobody answers it: its cancelling button.
int CancelButton(int style)
{
    switch (style & 7) {
    case vbOKCancel:
    case vbYesNoCancel:
    case vbRetryCancel: return vbCancel;
    case vbAbortRetryIgnore: return vbAbort;
    case vbYesNo: return vbNo;
    default: return vbOK;
    }
}

// Logs a dialog and tells the hook of it.
void LogShown(const ShownDialog& shown)
{
    Script& s = TheScript();
    s.log.push_back(shown);
    if (s.onShown) {
        const auto onShown = s.onShown;   // the hook may replace itself
        onShown(shown);
    }
}

// Logs a dialog and takes its scripted answer without acting on it; false
// when none waits.
bool TakeAnswer(const ShownDialog& shown, DialogAnswer& answer)
{
    Script& s = TheScript();
    LogShown(shown);
    if (s.answers.empty()) {
        if (s.onUnscripted)
            s.onUnscripted(shown);
        return false;
    }
    answer = s.answers.front();
    s.answers.pop_front();
    return true;
}

// Logs a dialog and takes its scripted answer, after what the user does
// meanwhile; false when none waits.
bool Scripted(const ShownDialog& shown, DialogAnswer& answer)
{
    if (!TakeAnswer(shown, answer))
        return false;
    if (answer.meanwhile)
        answer.meanwhile();
    return true;
}

// Keeps the keys held down since before a window opened from it. The
// window system repeats a key that is held down, as a release and a press at
// the same moment, and the repeats go to the window that has the keyboard: a
// window manager gives it to a box the moment the box is mapped, so a Return
// held down before (or left down by a tool that typed for the player) would
// answer the box before it was seen. Such a key is told by its first event in
// the window, a release of a key the window never saw pressed, or a repeat of
// one. A key pressed afresh in the window acts, and repeats, as usual.
class HeldKeysFilter : public QObject {
public:
    explicit HeldKeysFilter(QWidget* window) : QObject(window), window_(window)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
            return false;
        if (!InWindow(watched))
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (pressedHere_.contains(key->key()))
            return false;
        if (type == QEvent::KeyRelease) {
            lastRelease_[key->key()] = key->timestamp();
            return true;   // a key pressed before the window opened
        }
        // A repeat is released and pressed again at the same moment.
        const auto released = lastRelease_.find(key->key());
        const bool repeat = key->isAutoRepeat() || (released != lastRelease_.end() && key->timestamp() != 0 &&
                                                    released->second == key->timestamp());
        if (repeat)
            return true;
        if (type == QEvent::KeyPress)
            pressedHere_.insert(key->key());
        return false;
    }

private:
    bool InWindow(QObject* watched) const
    {
        if (window_.isNull())
            return false;
        if (auto* widget = qobject_cast<QWidget*>(watched))
            return widget->window() == window_;
        return watched != nullptr && watched == window_->windowHandle();
    }

    QPointer<QWidget> window_;
    QSet<int> pressedHere_;                   // keys pressed while the window was open
    std::map<int, quint64> lastRelease_;      // when each other key was last released
};

// A dialog made on the heap for one exec: the parent it is given (the active
// window) may go while it waits, and Qt then deletes the dialog with it, so
// the dialog is reached through a guard and deleted here only when it is left.
template <class Dialog>
class HeldDialog {
public:
    template <class... Args>
    explicit HeldDialog(Args&&... args) : dialog_(new Dialog(std::forward<Args>(args)...))
    {
        KeepAboveWindowsOnTop(dialog_.data());
        IgnoreKeysHeldBefore(dialog_.data());
    }
    ~HeldDialog() { delete dialog_.data(); }
    HeldDialog(const HeldDialog&) = delete;
    HeldDialog& operator=(const HeldDialog&) = delete;

    Dialog* operator->() const { return dialog_.data(); }
    Dialog* get() const { return dialog_.data(); }
    // False once the dialog went with its parent.
    explicit operator bool() const { return !dialog_.isNull(); }
    // Runs the dialog; accepted only when it is still there to tell.
    bool Accepted() { return dialog_->exec() == QDialog::Accepted && !dialog_.isNull(); }

private:
    QPointer<Dialog> dialog_;
};

// A scripted answer to a box that really opens: from the box's own event
// loop, what the user does meanwhile, then a click on the answer's button.
void AnswerOnceOpen(QMessageBox* box, const std::vector<std::pair<QAbstractButton*, int>>& buttons,
                    const DialogAnswer& answer)
{
    QTimer::singleShot(0, box, [box = QPointer<QMessageBox>(box), buttons, answer] {
        if (answer.meanwhile)
            answer.meanwhile();
        if (box.isNull())
            return;
        for (const auto& [button, result] : buttons)
            if (result == answer.button)
                button->click();
    });
}

// Widens a box to what its title needs in the title bar that the window
// manager draws around it, which the box does not measure by itself: the
// title in bold lettering and, beside it, the window's icon, its three buttons
// and the margins, each about as wide as a title bar is high.
void MakeRoomForTitle(QMessageBox* box, const QString& title)
{
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    if (grid == nullptr)
        return;
    QFont lettering = QApplication::font();
    lettering.setBold(true);
    const int barHeight = box->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box);
    const int needed = QFontMetrics(lettering).horizontalAdvance(title) + 5 * barHeight;
    const QMargins margins = grid->contentsMargins();
    const int spacer = std::max(0, needed - margins.left() - margins.right());
    grid->addItem(new QSpacerItem(spacer, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

QMessageBox::Icon IconOf(int style)
{
    switch (style & 0x70) {
    case vbCritical: return QMessageBox::Critical;
    case vbQuestion: return QMessageBox::Question;
    case vbExclamation: return QMessageBox::Warning;
    case vbInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

std::vector<std::pair<int, QString>> ButtonsOf(int style)
{
    switch (style & 7) {
    case vbOKCancel: return {{vbOK, "OK"}, {vbCancel, "Cancel"}};
    case vbAbortRetryIgnore: return {{vbAbort, "&Abort"}, {vbRetry, "&Retry"}, {vbIgnore, "&Ignore"}};
    case vbYesNoCancel: return {{vbYes, "&Yes"}, {vbNo, "&No"}, {vbCancel, "Cancel"}};
    case vbYesNo: return {{vbYes, "&Yes"}, {vbNo, "&No"}};
    case vbRetryCancel: return {{vbRetry, "&Retry"}, {vbCancel, "Cancel"}};
    default: return {{vbOK, "OK"}};
    }
}

// "Music (*.mp3)|*.mp3" as the file dialog takes it. The description is shown
// as the program wrote it; the patterns, in both cases so that "SONG.MP3"
// shows too, follow in a group of their own that the dialog does not show.
QStringList FileDialogFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            patterns << pattern;
            if (pattern.toUpper() != pattern)
                patterns << pattern.toUpper();
        }
        filters << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return filters;
}

// The candidate left edges (or top edges) of a frame extent long in
// [first, last]: the ends, the centre, and against each side of each
// rectangle to keep clear of. The place nearest the centre, or covering
// least, has its edges so in both directions.
std::vector<int> Edges(int first, int last, int extent, const std::vector<std::pair<int, int>>& spans)
{
    std::vector<int> edges{first, last - extent + 1, first + (last - first + 1 - extent) / 2};
    for (const auto& [low, high] : spans) {
        edges.push_back(high + 1);
        edges.push_back(low - extent);
    }
    std::vector<int> inside;
    for (int edge : edges)
        if (edge >= first && edge + extent - 1 <= last)
            inside.push_back(edge);
    std::sort(inside.begin(), inside.end());
    inside.erase(std::unique(inside.begin(), inside.end()), inside.end());
    return inside;
}

long long Covered(const QRect& place, const std::vector<QRect>& keepClear)
{
    long long covered = 0;
    for (const QRect& r : keepClear) {
        const QRect both = place.intersected(r);
        if (!both.isEmpty())
            covered += static_cast<long long>(both.width()) * both.height();
    }
    return covered;
}

// Among the candidate places of a frame in area, the one covering least of
// keepClear, nearest the centre among equals.
std::pair<QPoint, long long> BestPlace(const QSize& frame, const QRect& area, const std::vector<QRect>& keepClear)
{
    std::vector<std::pair<int, int>> across;
    std::vector<std::pair<int, int>> down;
    for (const QRect& r : keepClear) {
        across.emplace_back(r.left(), r.right());
        down.emplace_back(r.top(), r.bottom());
    }
    const QSize fits = frame.boundedTo(area.size());
    const QPoint centre(area.left() + (area.width() - fits.width()) / 2, area.top() + (area.height() - fits.height()) / 2);
    QPoint best = centre;
    long long bestCovered = -1;
    long long bestDistance = 0;
    for (int x : Edges(area.left(), area.right(), fits.width(), across)) {
        for (int y : Edges(area.top(), area.bottom(), fits.height(), down)) {
            const long long covered = Covered(QRect(QPoint(x, y), frame), keepClear);
            const long long dx = x - centre.x();
            const long long dy = y - centre.y();
            const long long distance = dx * dx + dy * dy;
            if (bestCovered < 0 || covered < bestCovered || (covered == bestCovered && distance < bestDistance)) {
                best = QPoint(x, y);
                bestCovered = covered;
                bestDistance = distance;
            }
        }
    }
    return {best, std::max(0LL, bestCovered)};
}

// Keeps a notice out of the player's way: places it clear of what the player
// works with whenever a watched window moves or changes its size (and once its
// frame is known), and hands the active window back to the one the player
// works in until the player goes to the notice.
class NoticeKeeper : public QObject {
public:
    NoticeKeeper(QMessageBox* box, NoticePlacement placement)
        : QObject(box), box_(box), placement_(std::move(placement))
    {
        box->installEventFilter(this);
        for (QWidget* part : box->findChildren<QWidget*>())
            part->installEventFilter(this);
        for (QWidget* window : placement_.watched)
            if (window != nullptr) {
                watched_.emplace_back(window);
                window->installEventFilter(this);
            }
        RememberWorkWindow(QGuiApplication::focusWindow());
        connect(qApp, &QGuiApplication::focusWindowChanged, this, &NoticeKeeper::RememberWorkWindow);
    }

    // Places the box now.
    void Place()
    {
        placeDue_ = false;
        if (!placement_.areas)
            return;
        const std::vector<QRect> areas = placement_.areas();
        if (areas.empty())
            return;
        const std::vector<QRect> keepClear = placement_.keepClear ? placement_.keepClear() : std::vector<QRect>{};
        // Its frame as the window manager draws it, once known; before, the
        // box with a title bar's height above it.
        QMargins margins = FrameMargins();
        if (margins.isNull() && !box_->isVisible()) {
            const int bar = box_->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, box_);
            margins = QMargins(4, bar + 4, 4, 4);
        }
        margins_ = margins;
        const QSize size = box_->sizeHint().expandedTo(box_->size()) + QSize(margins.left() + margins.right(),
                                                                              margins.top() + margins.bottom());
        std::optional<QPoint> at;
        for (const QRect& area : areas)
            if ((at = ClearPlace(size, area, keepClear)))
                break;
        if (!at)
            at = LeastCoveringPlace(size, areas.front(), keepClear);
        // move() places a window's frame.
        if (box_->pos() != *at)
            box_->move(*at);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_) {
            switch (event->type()) {
            case QEvent::WindowActivate:
                // Made active by the window system as it showed, not by the player.
                if (!goneTo_ && workWindow_ && workWindow_->isVisible())
                    QTimer::singleShot(0, this, [this] {
                        if (!goneTo_ && workWindow_ && workWindow_->isVisible())
                            workWindow_->requestActivate();
                    });
                break;
            case QEvent::Move:
            case QEvent::Resize:
                // The window manager has framed it: placed again for its frame.
                if (FrameMargins() != margins_)
                    PlaceSoon();
                break;
            default: break;
            }
        } else if (std::find(watched_.begin(), watched_.end(), watched) != watched_.end()) {
            switch (event->type()) {
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::WindowStateChange: PlaceSoon(); break;
            default: break;
            }
        }
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == box_) {
            // The player goes to the notice: it takes the keyboard now.
            goneTo_ = true;
            box_->activateWindow();
        }
        return false;
    }

private:
    QMargins FrameMargins() const
    {
        const QRect frame = box_->frameGeometry();
        const QRect inner = box_->geometry();
        return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                        frame.bottom() - inner.bottom());
    }

    // Placed from the event loop, once the watched window has laid out its
    // controls for its new size.
    void PlaceSoon()
    {
        if (placeDue_)
            return;
        placeDue_ = true;
        QTimer::singleShot(0, this, [this] { Place(); });
    }

    void RememberWorkWindow(QWindow* window)
    {
        if (window != nullptr && window != box_->windowHandle())
            workWindow_ = window;
    }

    QMessageBox* box_;
    NoticePlacement placement_;
    std::vector<QPointer<QWidget>> watched_;
    QPointer<QWindow> workWindow_;
    QMargins margins_;
    bool placeDue_ = false;
    bool goneTo_ = false;
};

} // namespace

std::optional<QPoint> ClearPlace(const QSize& frame, const QRect& area, const std::vector<QRect>& keepClear)
{
    if (frame.width() > area.width() || frame.height() > area.height())
        return std::nullopt;
    const auto [at, covered] = BestPlace(frame, area, keepClear);
    if (covered > 0)
        return std::nullopt;
    return at;
}

QPoint LeastCoveringPlace(const QSize& frame, const QRect& area, const std::vector<QRect>& keepClear)
{
    return BestPlace(frame, area, keepClear).first;
}

void KeepAboveWindowsOnTop(QWidget* dialog)
{
    const auto keepsOnTop = [](const QWidget* window) {
        return window != nullptr && window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    };
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool onTopShown = std::any_of(windows.cbegin(), windows.cend(), [&](const QWidget* window) {
        return window != dialog && window->isVisible() && keepsOnTop(window);
    });
    // Opened after them, it shows over them, whichever window it belongs to,
    // or none when no window was active.
    if (keepsOnTop(dialog) != onTopShown)
        dialog->setWindowFlag(Qt::WindowStaysOnTopHint, onTopShown);
    // A window manager may keep a dialog that belongs to another window (the
    // table) below the window the player works in: while that one keeps
    // itself on top, the dialog belongs to it instead.
    const QWidget* active = QApplication::activeWindow();
    const QWidget* owner = dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : nullptr;
    const bool toActive = active != nullptr && active != dialog && active != owner && keepsOnTop(active);
    // The dialog's own window, made now: only its own (asked for its window,
    // a widget otherwise makes every control of the window it belongs to a
    // window of its own too, and each would take the keyboard as it showed).
    if (toActive) {
        const bool siblings = QCoreApplication::testAttribute(Qt::AA_DontCreateNativeWidgetSiblings);
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, true);
        dialog->winId();
        QCoreApplication::setAttribute(Qt::AA_DontCreateNativeWidgetSiblings, siblings);
    }
    QWindow* own = dialog->windowHandle();
    if (own == nullptr)
        return;   // made when it shows, it belongs to its owner
    QWindow* belongsTo = toActive ? active->windowHandle() : owner != nullptr ? owner->windowHandle() : nullptr;
    if (own->transientParent() != belongsTo)
        own->setTransientParent(belongsTo);
}

QObject* IgnoreKeysHeldBefore(QWidget* window)
{
    return new HeldKeysFilter(window);
}

QString AppTitle()
{
    const QString name = QApplication::applicationDisplayName();
    return name.isEmpty() ? QStringLiteral("Verrano") : name;
}

int MsgBox(const QString& prompt, int style, const QString& title)
{
    const QString caption = title.isEmpty() ? AppTitle() : title;
    if (DesktopSession::Ending()) {
        // Nobody is there to answer: the text is kept where a log would find it.
        const QString text = QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        qWarning("%s: %s", qPrintable(caption), qPrintable(text));
        return CancelButton(style);
    }
    NestedLoop loop;   // the box's wait, or what a script does meanwhile
    DialogAnswer answer;
    const bool scripted = TheScript().enabled;
    if (scripted) {
        if (!TakeAnswer({"MsgBox", prompt, caption, style}, answer))
            return CancelButton(style);
        if (!answer.open) {
            if (answer.meanwhile)
                answer.meanwhile();
            return answer.button;
        }
    }

    HeldDialog<QMessageBox> box(IconOf(style), caption, prompt, QMessageBox::NoButton, QApplication::activeWindow());
    const auto buttons = ButtonsOf(style);
    const size_t defaultIndex = std::min<size_t>((style >> 8) & 3, buttons.size() - 1);
    std::vector<std::pair<QAbstractButton*, int>> made;
    for (size_t i = 0; i < buttons.size(); ++i) {
        QPushButton* b = box->addButton(buttons[i].second, QMessageBox::ActionRole);
        made.emplace_back(b, buttons[i].first);
        if (i == defaultIndex)
            box->setDefaultButton(b);
        if (buttons[i].first == CancelButton(style))
            box->setEscapeButton(b);
    }
    MakeRoomForTitle(box.get(), caption);
    if (scripted)
        AnswerOnceOpen(box.get(), made, answer);
    box->exec();
    if (!box)
        return CancelButton(style);
    for (const auto& [button, result] : made)
        if (box->clickedButton() == button)
            return result;
    return CancelButton(style);
}

QWidget* ShowNotice(const QString& prompt, int style, const QString& title, QWidget* parent,
                    const NoticePlacement& placement)
{
    const QString caption = title.isEmpty() ? AppTitle() : title;
    if (DesktopSession::Ending())
        return nullptr;
    if (TheScript().enabled)
        LogShown({"Notice", prompt, caption, style});
    auto* box = new QMessageBox(IconOf(style), caption, prompt, QMessageBox::NoButton,
                                parent != nullptr ? parent : QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // The window manager is asked not to make it the active window.
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setDefaultButton(box->addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    MakeRoomForTitle(box, caption);
    KeepAboveWindowsOnTop(box);
    IgnoreKeysHeldBefore(box);
    auto* keeper = new NoticeKeeper(box, placement);
    box->adjustSize();
    keeper->Place();
    box->show();
    return box;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const QString caption = title.isEmpty() ? AppTitle() : title;
    if (DesktopSession::Ending())
        return QString();
    NestedLoop loop;
    if (TheScript().enabled) {
        DialogAnswer answer;
        return Scripted({"InputBox", prompt, caption, 0}, answer) ? answer.text : QString();
    }
    HeldDialog<QInputDialog> dialog(QApplication::activeWindow());
    dialog->setWindowTitle(caption);
    dialog->setLabelText(prompt);
    dialog->setTextValue(defaultText);
    return dialog.Accepted() ? dialog->textValue() : QString();
}

QAction* PopupMenu(QMenu* menu, QAction* defaultEntry)
{
    if (DesktopSession::Ending())
        return nullptr;
    NestedLoop loop;
    if (TheScript().enabled) {
        QStringList captions;
        for (QAction* entry : menu->actions())
            captions << entry->text();
        DialogAnswer answer;
        if (!Scripted({"PopupMenu", captions.join(QLatin1Char('\n')),
                       defaultEntry != nullptr ? defaultEntry->text() : QString(), 0},
                      answer))
            return nullptr;
        for (QAction* entry : menu->actions())
            if (!answer.text.isEmpty() && entry->text() == answer.text) {
                entry->trigger();
                return entry;
            }
        return nullptr;
    }
    const QPointer<QMenu> held(menu);
    menu->setDefaultAction(defaultEntry);
    QAction* chosen = menu->exec(QCursor::pos());
    if (held.isNull())
        return nullptr;
    menu->setDefaultAction(nullptr);
    return chosen;
}

bool ShowColor(int32_t& colour)
{
    if (DesktopSession::Ending())
        return false;
    NestedLoop loop;
    if (TheScript().enabled) {
        DialogAnswer answer;
        if (!Scripted({"ShowColor", QString(), QString(), 0}, answer) || answer.button == vbCancel)
            return false;
        colour = answer.text.toInt();
        return true;
    }
    HeldDialog<QColorDialog> dialog(ColorFromBgr(colour), QApplication::activeWindow());
    if (!dialog.Accepted())
        return false;
    const QColor chosen = dialog->selectedColor();
    if (!chosen.isValid())
        return false;
    colour = BgrFromColor(chosen);
    return true;
}

QString ShowOpen(const QString& title, const QString& filter, const QString& startFolder)
{
    if (DesktopSession::Ending())
        return QString();
    NestedLoop loop;
    if (TheScript().enabled) {
        DialogAnswer answer;
        return Scripted({"ShowOpen", startFolder, title, 0}, answer) ? answer.text : QString();
    }
    HeldDialog<QFileDialog> dialog(QApplication::activeWindow(), title, startFolder);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setNameFilters(FileDialogFilters(filter));
    if (!dialog.Accepted() || dialog->selectedFiles().isEmpty())
        return QString();
    return dialog->selectedFiles().constFirst();
}

namespace DialogScript {

void Enable(std::function<void(const ShownDialog&)> onUnscripted)
{
    TheScript().enabled = true;
    TheScript().onUnscripted = std::move(onUnscripted);
}

void Disable() { TheScript().enabled = false; }
void OnShown(std::function<void(const ShownDialog&)> onShown) { TheScript().onShown = std::move(onShown); }
bool Enabled() { return TheScript().enabled; }
void Answer(const DialogAnswer& answer) { TheScript().answers.push_back(answer); }
void AnswerButton(int button) { Answer({button, QString()}); }
void AnswerText(const QString& text) { Answer({vbOK, text}); }
void ClearAnswers() { TheScript().answers.clear(); }
int Pending() { return static_cast<int>(TheScript().answers.size()); }
const std::vector<ShownDialog>& Log() { return TheScript().log; }
void ClearLog() { TheScript().log.clear(); }

} // namespace DialogScript
