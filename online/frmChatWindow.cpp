// The chat window's own face: its controls, the stored phrases and their file
// "Net/Chat.sav", the icon and sound lists, the emoticon shortcuts and the
// sending of one chat line.

#include "online/frmChat.h"

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modUtil.h"
#include "online/ChatText.h"
#include "online/modFrame.h"
#include "online/modNET.h"
#include "online/modNETChat.h"
#include "online/modNETRecords.h"
#include "platform/Color.h"
#include "platform/Dialogs.h"
#include "platform/Picture.h"
#include "platform/RecordFile.h"
#include "platform/RecordIO.h"
#include "platform/RuntimeError.h"
#include "platform/Screen.h"
#include "platform/Socket.h"
#include "platform/Sound.h"
#include "shell/modBackground.h"

#include <QCollator>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <algorithm>
#include <iterator>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kNoPhraseTip = QStringLiteral("Right-click button to store text");
const QString kEditorPrompt = QStringLiteral("Enter button text:");
// These strings are both what the lists show and how the code knows a row: lstIcons_Click and
// lstWavs_Click compare the chosen text with them to tell a prompt or command from a file name.
const QString kSelectIcon = QStringLiteral("-Select Icon:");
const QString kSelectSound = QStringLiteral("-Select Sound:");
const QString kRefresh = QStringLiteral("(refresh)");
const QString kAddSound = QStringLiteral("(add sound to list)");

// The smallest font the transcript and the input line go down to.
constexpr double kSmallestChatPoints = 6;

// Left edges in twips of the ten phrase button columns, shared by the red row and the yellow row
// beneath it. Button n takes entry (n - 1) % 10, so buttons 3 and 13 both stand at 885.
constexpr int kChatButtonLefts[10] = {105, 495, 885, 1275, 1650, 2040, 2430, 2820, 3210, 3600};

QPixmap ChatPicture(const char* name) { return QPixmap(QStringLiteral(":/PICTURE/") + QLatin1String(name)); }

// Positions here are in twips, a twentieth of a point, so 15 twips make one pixel at 96 dots per
// inch. The helpers below read the present rectangle, change one part and write it back, which
// leaves the other parts as an earlier scaling set them.
void Place(QWidget* w, double left, double top, double width, double height)
{
    SetControlTwips(*w, QRectF(left, top, width, height));
}

double Left(QWidget* w) { return ControlTwips(*w).x(); }
double Top(QWidget* w) { return ControlTwips(*w).y(); }
double Width(QWidget* w) { return ControlTwips(*w).width(); }
double Height(QWidget* w) { return ControlTwips(*w).height(); }
void SetLeft(QWidget* w, double left)
{
    QRectF r = ControlTwips(*w);
    r.moveLeft(left);
    SetControlTwips(*w, r);
}
void SetTop(QWidget* w, double top)
{
    QRectF r = ControlTwips(*w);
    r.moveTop(top);
    SetControlTwips(*w, r);
}
void SetSize(QWidget* w, double width, double height)
{
    QRectF r = ControlTwips(*w);
    r.setSize(QSizeF(width, height));
    SetControlTwips(*w, r);
}

// A graphical button: a coloured face with a picture, and a tip.
QPushButton* GraphicalButton(QWidget* parent, const QString& name, int32_t bgr, const QPixmap& picture,
                             const QString& tip)
{
    // The parent given here owns the button and deletes it with the window. Without a focus policy
    // of its own, a click leaves the keyboard focus where it was, so the player can go on typing
    // in the input line.
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    // The colour comes with blue in the high byte and red in the low one: 0x000000FF is pure red
    // and 0x0080FFFF a light yellow.
    const QColor face = ColorFromBgr(bgr);
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid #404040; "
                                    "border-top-color: #ffffff; border-left-color: #ffffff; padding: 0px; }"
                                    "QPushButton:pressed { border-top-color: #404040; border-left-color: #404040; "
                                    "border-bottom-color: #ffffff; border-right-color: #ffffff; }")
                         .arg(face.name()));
    if (!picture.isNull()) {
        b->setIcon(QIcon(picture));
        b->setIconSize(picture.size());
    }
    if (!tip.isEmpty())
        b->setToolTip(tip);
    return b;
}

// Makes an image that stays out of sight and serves as a store for its picture: the pin images
// feed the icon of cmdOnTop, and the pointer images feed the cursors set in eventFilter.
ImageBox* HiddenImage(QWidget* parent, const QString& name, int index, const QPixmap& picture)
{
    auto* image = new ImageBox(parent, name, index);
    image->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(index));
    image->SetPicture(picture);
    image->hide();
    return image;
}

LineControl* FrameLine(QWidget* parent, const QString& name, int index, int32_t colour, int x1, int y1, int x2,
                       int y2)
{
    auto* line = new LineControl(parent, QStringLiteral("%1(%2)").arg(name).arg(index));
    line->SetBorderWidth(2);
    line->SetBorderColor(colour);
    line->SetPoints(x1, y1, x2, y2);
    return line;
}

// The entries of a sorted list, as a sorted list box orders them: without
// regard to case.
void SortEntries(QStringList& entries)
{
    std::sort(entries.begin(), entries.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

QString ChatSavePath() { return gUserPath + QStringLiteral("Net/Chat.sav"); }

} // namespace

// Builds the controls at their design size and place and wires their events. The title, the
// transcript, the input line, its picture box and the send button are used here without being
// made, so they must exist before the call. LoadChatWindow scales and shifts the result, so the
// numbers here hold just for the unscaled window.
void FrmChat::MakeChatControls()
{
    // Without a system frame there is no title bar to drag, so lblChat and the window's bare
    // surface take that part through DragForm.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setMouseTracking(true);
    lblChat->setAttribute(Qt::WA_TranslucentBackground);
    lblChat->setMouseTracking(true);
    lblChat->installEventFilter(this);
    Place(lblChat, 15, 15, 1620, 300);
    Place(Picture1, 150, 330, 3810, 600);
    Place(Text2, 0, 0, 3930, 612);
    Place(imgIcon, 0, 0, 765, 612);
    Place(Text1, 4080, 300, 3900, 1530);
    // Key presses reach the text box itself, but mouse presses reach its viewport, so the filter
    // has to sit on both.
    Text2->installEventFilter(this);
    Text2->viewport()->installEventFilter(this);

    cmdIcon = GraphicalButton(this, QStringLiteral("cmdIcon"), 0x00C0C0C0, ChatPicture("chat_icon"),
                              QStringLiteral("Send icon"));
    Place(cmdIcon, 3360, 0, 350, 315);
    cmdShowSounds = GraphicalButton(this, QStringLiteral("cmdShowSounds"), 0x00C0C0C0, ChatPicture("chat_sound"),
                                    QStringLiteral("Send Sound"));
    Place(cmdShowSounds, 3720, 0, 360, 315);

    // Both lists are made hidden and share one place to the right of the two buttons that open
    // them; cmdIcon_Click and cmdShowSounds_Click hide one before they show the other.
    const auto makeList = [this](const QString& name) {
        auto* list = new QComboBox(this);
        list->setObjectName(name);
        list->setFont(DesignFont(QStringLiteral("Arial"), 8));
        list->hide();
        return list;
    };
    lstIcons = makeList(QStringLiteral("lstIcons"));
    Place(lstIcons, 4080, 0, 1815, 315);
    lstWavs = makeList(QStringLiteral("lstWavs"));
    Place(lstWavs, 4080, 0, 1815, 315);

    cmdText.Set(1, GraphicalButton(this, QStringLiteral("cmdText(1)"), 0x00C0C0C0, ChatPicture("chat_smaller"),
                                   QStringLiteral("Make font smaller")));
    Place(cmdText(1), 8130, 15, 350, 315);
    cmdText.Set(0, GraphicalButton(this, QStringLiteral("cmdText(0)"), 0x00C0C0C0, ChatPicture("chat_larger"),
                                   QStringLiteral("Make font larger")));
    Place(cmdText(0), 8400, 15, 350, 315);
    cmdSize = GraphicalButton(this, QStringLiteral("cmdSize"), 0x00C0C0C0, ChatPicture("chat_size"),
                              QStringLiteral("Change window size"));
    Place(cmdSize, 8700, 15, 350, 315);
    cmdOnTop = GraphicalButton(this, QStringLiteral("cmdOnTop"), 0x00C0C0C0, QPixmap(),
                               QStringLiteral("Keep this window on top"));
    Place(cmdOnTop, 9060, 15, 350, 315);
    imgPin.Set(1, HiddenImage(this, QStringLiteral("imgPin"), 1, ChatPicture("chat_pin_out")));
    Place(imgPin(1), 2220, 45, 360, 330);
    imgPin.Set(0, HiddenImage(this, QStringLiteral("imgPin"), 0, ChatPicture("chat_pin_in")));
    Place(imgPin(0), 2565, 45, 360, 330);

    // Buttons 1 to 10 form the red upper row and the later ones the yellow lower row. The number n
    // is copied into the click handler, since the loop variable is gone by the time a click comes.
    for (int n = 1; n <= kChatButtons; ++n) {
        const bool red = n <= 10;
        QPushButton* b = GraphicalButton(this, QStringLiteral("CmdChat(%1)").arg(n), red ? 0x000000FF : 0x0080FFFF,
                                         ChatPicture("chat_phrase"), QString());
        b->setFont(DesignFont(QStringLiteral("Arial"), 8.25, true));
        b->installEventFilter(this);
        CmdChat.Set(n, b);
        Place(b, kChatButtonLefts[(n - 1) % 10], red ? 945 : 1185, 372, 252);
        connect(b, &QPushButton::clicked, this, [this, n] { RunHandler([&] { CmdChat_Click(n); }); });
    }

    txtbutton = new TextBox(this, QStringLiteral("txtbutton"));
    Place(txtbutton, 4020, 1425, 2940, 285);
    txtbutton->setFont(DesignFont(QStringLiteral("Arial"), 8.25));
    txtbutton->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtbutton->SetText(QStringLiteral("Type to enter button text") + kCrLf);
    // The phrase editor needs the filter for its Enter key, which eventFilter hands to
    // txtbutton_KeyPress.
    txtbutton->installEventFilter(this);
    txtbutton->hide();

    Command1->setFocusPolicy(Qt::NoFocus);
    Command1->setText(QString());   // the picture carries the word
    Command1->setIcon(QIcon(ChatPicture("chat_send")));
    Command1->setIconSize(ChatPicture("chat_send").size());
    Command1->setToolTip(QStringLiteral("Send"));
    Place(Command1, 105, 1440, 3870, 345);

    ImgAvatar = new ImageBox(this, QStringLiteral("ImgAvatar"));
    Place(ImgAvatar, 7980, 375, 1395, 1395);
    ImgAvatar->SetStretch(true);
    ImgAvatar->SetBorderStyle(1);
    ImgAvatar->setMouseTracking(true);
    ImgAvatar->setToolTip(QStringLiteral("Right-click to change your opponent's picture, click to slap!"));
    ImgAvatar->installEventFilter(this);
    imgSlap = new ImageBox(this, QStringLiteral("imgSlap"));
    imgSlap->SetPicture(ChatPicture("chat_slap"));
    imgSlap->SetStretch(true);
    Place(imgSlap, 7980, 525, 1605, 1215);
    imgSlap->setMouseTracking(true);
    imgSlap->installEventFilter(this);
    imgSlap->hide();
    imgMouse.Set(0, HiddenImage(this, QStringLiteral("imgMouse"), 0, ChatPicture("chat_pointer_avatar")));
    Place(imgMouse(0), 6135, 15, 480, 480);
    imgMouse.Set(1, HiddenImage(this, QStringLiteral("imgMouse"), 1, ChatPicture("chat_pointer_slap")));
    Place(imgMouse(1), 6570, -15, 480, 480);

    // Light lines at the left and top and dark ones at the right and bottom make the frameless
    // window look raised.
    Line1.Set(0, FrameLine(this, QStringLiteral("Line1"), 0, 0x00E0E0E0, 0, 0, 0, 1860));
    Line1.Set(1, FrameLine(this, QStringLiteral("Line1"), 1, 0x00404040, 9450, 0, 9450, 1860));
    Line2.Set(0, FrameLine(this, QStringLiteral("Line2"), 0, 0x00FFFFFF, 0, 0, 9435, 0));
    Line2.Set(1, FrameLine(this, QStringLiteral("Line2"), 1, 0x00404040, 0, 1845, 9435, 1845));

    // Connects a button to a member function by way of RunHandler, the same wrapper that the event
    // filter uses for the handlers it calls.
    const auto click = [this](QAbstractButton* b, void (FrmChat::*handler)()) {
        connect(b, &QAbstractButton::clicked, this, [this, handler] { RunHandler([&] { (this->*handler)(); }); });
    };
    click(cmdIcon, &FrmChat::cmdIcon_Click);
    click(cmdShowSounds, &FrmChat::cmdShowSounds_Click);
    click(cmdSize, &FrmChat::cmdSize_Click);
    click(cmdOnTop, &FrmChat::cmdOnTop_Click);
    click(Command1, &FrmChat::Command1_Click);
    for (int i : {0, 1})
        connect(cmdText(i), &QAbstractButton::clicked, this, [this, i] { RunHandler([&] { cmdText_Click(i); }); });
    // The activated signal comes from the user's choice and not from setCurrentIndex, so filling a
    // list does not run its handler. That is why SelectIcon, which sets the row in code, calls
    // lstIcons_Click itself.
    connect(lstIcons, &QComboBox::activated, this, [this] { RunHandler([&] { lstIcons_Click(); }); });
    connect(lstWavs, &QComboBox::activated, this, [this] { RunHandler([&] { lstWavs_Click(); }); });
}

// Loading the chat's side of the window: its size for the screen, its place,
// the phrases, the background, the frame, the lists and the avatar.
void FrmChat::LoadChatWindow()
{
    cmdOnTop->setIcon(QIcon(imgPin(0)->Picture()));
    cmdOnTop->setIconSize(imgPin(0)->Picture().size());

    // Three cases by screen width. At 15 twips a pixel, 640 pixels are 9600 twips and take the
    // smaller scale; 800 pixels are 12000 and just narrow the transcript by 200 twips; 1024 pixels
    // are 15360 and scale the window to the screen.
    if (gScreenWidthTw < 10000) {
        ScaleFormToScreen(*this, kScaleStep, kScaleSmaller);
    } else if (gScreenWidthTw <= 12000) {
        SetSize(Text1, Width(Text1) - 200, Height(Text1));
    } else {
        ScaleFormToScreen(*this, kScaleToScreen, 0);
    }
    if (gScreenWidthTw <= 12000 && frmVorano.IsLoaded())
        LayoutCompact();
    // The window's height must be final before this call, since the place is worked out from it.
    // PositionButtons likewise reads widths and edges that the scaling has changed.
    PlaceBelowMainWindow();
    PositionButtons();

    // The phrases have to be read before the tips are set, because a tip shows the stored phrase
    // or, for an empty one, the hint on how to store it.
    ReadChatButtons();
    for (int n = 1; n <= kChatButtons; ++n)
        SetButtonTip(n);

    QPalette label = lblChat->palette();
    label.setColor(QPalette::WindowText, ColorFromBgr(gPlayerRecord.FontColor));
    lblChat->setPalette(label);
    if (gTableBackgroundName.trimmed() == QLatin1String("None")) {
        SetBackColor(gMatColor);
    } else {
        SetBackColor(gMatColor);
        TileBackground(*this, *this);
    }
    DrawFormBorderLines(*this);

    // The flag runs against its name: false goes with the window kept on top, as the OnTop(true)
    // below sets it, and with picture 0 on the button. cmdOnTop_Click relies on this starting
    // pair.
    mPinned = false;
    mSizeToggle = false;
    mTopper.OnTop(true);
    mTopper.TopForm(this);

    GetSoundList();
    GetIconList();

    // Every load starts from the standard picture name, and PlaceAvatar below uses it when this
    // side is the host.
    gOpponentAvatar = QStringLiteral("avatar.jpg");
    PlaceAvatar();

    if (frmVorano.IsLoaded()) {
        FrmVorano& w = *frmVorano;
        // Label9(0) carries the W A I T sign that Move_Transmit_PlayCard shows during a send; here
        // it is moved to the place of the cmdDone button.
        w.Label9(0)->move(w.cmdDone->pos());
    }
}

// Sizes the avatar on the host's side, then hangs the slap picture on the avatar's box.
// ScaleAvatar sets the slap's height on the window too, but the remote side does not go through it
// here, so the position is worked out again for both.
void FrmChat::PlaceAvatar()
{
    if (gNetRole == kNetHost)
        ScaleAvatar(gOpponentAvatar);
    SetLeft(imgSlap, Left(ImgAvatar) - 50);
    // A third of the slap hangs below the avatar. At design size the avatar ends at 375 + 1395 =
    // 1770 and the slap is 1215 high, so its top is 1770 - 1215 + 405 = 960.
    SetTop(imgSlap, Top(ImgAvatar) + Height(ImgAvatar) - Height(imgSlap) + Height(imgSlap) / 3);
}

// Just below the main window, or as low as the screen allows.
void FrmChat::PlaceBelowMainWindow()
{
    // The fallback place leaves 300 twips, 20 pixels at 15 twips a pixel, under the window. With a
    // screen 720 pixels high and a chat window of 124, the top is 720 - 144 = 576.
    const ScreenMetrics screen = CurrentScreen();
    int left = 0;
    int top = screen.heightPx - (height() + TwipsToPxY(300));
    if (frmVorano.IsLoaded()) {
        const QRect frame = frmVorano->frameGeometry();
        left = frame.left();
        // QRect::bottom() is the last row inside the frame, hence the + 1. A main window filling
        // rows 0 to 599 puts the chat at 600, provided that 600 plus the chat's height still fits
        // on the screen; if not, the fallback top stands.
        if (frame.bottom() + 1 + height() <= screen.heightPx)
            top = frame.bottom() + 1;
    }
    move(left, std::max(0, top));
}

// The unloading is not refused here, so cancel stays untouched. WriteChatButtons reports a failed
// write itself instead of letting the RuntimeError out, so the sockets below are still closed when
// the phrases cannot be saved.
void FrmChat::Form_Unload(int& /*cancel*/)
{
    mTopper.OnTop(false);
    WriteChatButtons();
    // The connections end with the window, though a wait or a box open under
    // it may keep the window itself a while longer.
    for (int i = 0; i < static_cast<int>(std::size(gRecvLine)); ++i)
        if (Winsock1.Exists(i) && Winsock1(i)->State() != sckClosed)
            Winsock1(i)->Close();
}

// Lays the small buttons out again after a change of scale. The order matters, because several
// places are taken from a neighbour placed just before: cmdIcon follows cmdShowSounds, and the
// font buttons follow cmdSize. A new button in the chain has to come after the one it leans on.
void FrmChat::PositionButtons()
{
    SetTop(cmdShowSounds, Top(lblChat));
    SetLeft(cmdShowSounds, Left(Text1) - Width(cmdShowSounds));
    SetSize(cmdSize, 375, 315);
    SetSize(cmdOnTop, Width(cmdOnTop), 315);
    SetSize(cmdText(0), 350, 315);
    SetSize(cmdText(1), 350, 315);
    // Worked from the right edge leftwards. In a form 9450 twips wide with cmdOnTop at 350,
    // cmdSize starts at 9450 - 375 - 350 - 100 = 8625, cmdText(0) at 8275 and cmdText(1) at 7925.
    SetLeft(cmdSize, FormTwips(*this).width() - Width(cmdSize) - Width(cmdOnTop) - 100);
    SetLeft(cmdText(0), Left(cmdSize) - Width(cmdText(0)));
    SetLeft(cmdText(1), Left(cmdText(0)) - Width(cmdText(0)));
    SetLeft(cmdIcon, Left(cmdShowSounds) - Width(cmdIcon));
    SetLeft(lstWavs, Left(cmdShowSounds) + Width(cmdShowSounds) - 50);
}

// ---- Dragging the borderless window ---------------------------------------------

void FrmChat::DragForm(int Button, const QPoint& globalPos)
{
    // With mouse tracking on, moves arrive without a button held too; bit 1, the left button, must
    // be set for the window to follow.
    if ((Button & 1) == 0)
        return;
    // Screen coordinates are used because the window moves under the pointer, which would shift
    // local ones. From a start at (100, 100), a pointer at (110, 95) moves the window by (10, -5),
    // and that point becomes the start for the next step.
    move(pos() + (globalPos - mDragFrom));
    mDragFrom = globalPos;
}

void FrmChat::mousePressEvent(QMouseEvent* event)
{
    mDragFrom = event->globalPosition().toPoint();
    Form::mousePressEvent(event);
}

void FrmChat::mouseMoveEvent(QMouseEvent* event)
{
    DragForm(ButtonsHeld(event->buttons()), event->globalPosition().toPoint());
}

// Gathers events of the child controls and turns them into calls of the handlers below. Returning
// true keeps the event from the control; returning false lets the control act on it as well, which
// is how a click in the input line still sets the caret.
bool FrmChat::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == lblChat && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonPress)
            mDragFrom = mouse->globalPosition().toPoint();
        else
            DragForm(ButtonsHeld(mouse->buttons()), mouse->globalPosition().toPoint());
        // The press and move are passed on, so the title label still gets them after the drag has
        // been dealt with.
        return false;
    }
    if ((watched == Text2 || watched == txtbutton) && type == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Enter and Backspace are turned into the character codes 13 and 8 that the key handlers
        // expect. Other keys go straight to the text box.
        int ascii = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            ascii = 13;
        else if (key->key() == Qt::Key_Backspace)
            ascii = 8;
        if (ascii == 0)
            return false;
        RunHandler([&] {
            if (watched == Text2)
                Text2_KeyPress(ascii);
            else
                txtbutton_KeyPress(ascii);
        });
        // The handlers take the code by reference and set it to 0 when they have used the key up.
        // Enter is thus kept out of the text, while Backspace keeps its 8 and still deletes in the
        // box.
        return ascii == 0;
    }
    // The title's events arrive while the window is still making the rest.
    if (Text2 != nullptr && watched == Text2->viewport() && type == QEvent::MouseButtonPress) {
        RunHandler([&] { Text2_MouseDown(); });
        return false;
    }
    if (type == QEvent::MouseButtonPress) {
        for (int n = 1; n <= kChatButtons; ++n) {
            // The filter is installed on a phrase button before that button enters CmdChat, so an
            // event can come while some numbers have no button yet.
            if (CmdChat.Exists(n) && watched == CmdChat(n)) {
                const int button = ButtonNumber(static_cast<QMouseEvent*>(event)->button());
                if (button == vbRightButton) {
                    RunHandler([&] { CmdChat_MouseDown(n, button); });
                    // A right-click is used up by opening the editor. A left press goes on to the
                    // button, whose clicked signal then runs CmdChat_Click.
                    return true;
                }
            }
        }
    }
    if (watched == ImgAvatar || watched == imgSlap) {
        if (type == QEvent::MouseMove) {
            // The pointer picture follows the control under the mouse, 0 for the avatar and 1 for
            // the slap, with its hot spot in the top left corner. A picture that failed to load
            // leaves the cursor as it is.
            const QPixmap pointer = imgMouse(watched == ImgAvatar ? 0 : 1)->Picture();
            if (!pointer.isNull())
                static_cast<QWidget*>(watched)->setCursor(QCursor(pointer, 0, 0));
        } else if (type == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const int button = ButtonNumber(mouse->button());
            const int shift = ShiftState(mouse->modifiers());
            RunHandler([&] {
                if (watched == ImgAvatar)
                    ImgAvatar_MouseUp(button, shift);
                else
                    imgSlap_Click();
            });
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

// ---- The window's buttons ----------------------------------------------------------

void FrmChat::OnTop(bool IsTop)
{
    mTopper.OnTop(IsTop);
    mTopper.TopForm(this);
}

// Changes the transcript and the input line by two points at a time, index 0 up and index 1 down.
// The floor is applied to the result, so a box at 7 points goes to 6 and not to 5.
void FrmChat::cmdText_Click(int Index)
{
    const double step = Index == 0 ? 2 : -2;
    for (QWidget* box : {static_cast<QWidget*>(Text1), static_cast<QWidget*>(Text2)})
        SetControlPoints(*box, std::max(kSmallestChatPoints, ControlPoints(*box) + step));
}

void FrmChat::cmdSize_Click()
{
    // The first click after loading makes the window smaller and the next one larger again, in
    // turn. The scaling moves the controls, so the buttons are placed and the border drawn
    // afterwards.
    mSizeToggle = !mSizeToggle;
    ScaleFormToScreen(*this, kScaleStep, mSizeToggle ? kScaleSmaller : kScaleLarger);
    PositionButtons();
    DrawFormBorderLines(*this);
}

void FrmChat::cmdOnTop_Click()
{
    mPinned = !mPinned;
    // The window starts pinned: the first click releases it.
    const int picture = mPinned ? 1 : 0;
    OnTop(!mPinned);
    cmdOnTop->setIcon(QIcon(imgPin(picture)->Picture()));
}

void FrmChat::cmdIcon_Click()
{
    lstWavs->hide();
    lstIcons->show();
    lstIcons->raise();
    lstIcons->setFocus();
}

void FrmChat::cmdShowSounds_Click()
{
    lstIcons->hide();
    lstWavs->show();
    lstWavs->raise();
    lstWavs->setFocus();
}

// A click in the input line closes the sound list and the phrase editor. What was typed in the
// editor is not stored on this path; Enter or a click on a phrase button does that.
void FrmChat::Text2_MouseDown()
{
    lstWavs->hide();
    txtbutton->hide();
}

// ---- Stored phrases ---------------------------------------------------------------

void FrmChat::SetButtonTip(int n)
{
    CmdChat(n)->setToolTip(gChatButtonText[n].isEmpty() ? kNoPhraseTip : gChatButtonText[n]);
}

void FrmChat::CmdChat_MouseDown(int Index, int Button)
{
    if (Button != vbRightButton)
        return;
    // Remembers which button the editor belongs to, because the later Enter or click arrives
    // without that number.
    mEditButton = Index;
    txtbutton->SetText(gChatButtonText[Index].isEmpty() ? kEditorPrompt : gChatButtonText[Index]);
    QPushButton* b = CmdChat(Index);
    Place(txtbutton, Left(b) + 200, Top(b) - 300, Width(txtbutton), Height(txtbutton));
    txtbutton->show();
    txtbutton->raise();
    txtbutton->setFocus();
    // With the whole text selected, the first key typed replaces the prompt or the old phrase.
    txtbutton->SelectAllText();
}

void FrmChat::txtbutton_KeyPress(int& KeyAscii)
{
    if (KeyAscii != 13)
        return;
    // A code of 0 tells eventFilter that the key is used up, so no line break gets into the
    // phrase.
    KeyAscii = 0;
    if (mEditButton >= 1 && mEditButton <= kChatButtons) {
        // The phrase is cut to the length of a record in the file, so what the button holds is no
        // longer than what WriteChatButtons can store. Blanks at the ends are trimmed before the
        // cut.
        gChatButtonText[mEditButton] = ChatBlanks(txtbutton->Text()).trimmed().left(kChatRecordLength);
        SetButtonTip(mEditButton);
    }
    txtbutton->hide();
}

void FrmChat::CmdChat_Click(int Index)
{
    // An editor still open is settled first, before the phrase is read below: a click on the very
    // button being edited then puts the new text into the input line. Text that still equals the
    // prompt is not taken as a phrase.
    if (!txtbutton->isHidden()) {
        const QString edited = ChatBlanks(txtbutton->Text()).trimmed().left(kChatRecordLength);
        if (edited != kEditorPrompt && mEditButton >= 1 && mEditButton <= kChatButtons) {
            gChatButtonText[mEditButton] = edited;
            SetButtonTip(mEditButton);
        }
        txtbutton->hide();
    }
    lstIcons->hide();
    lstWavs->hide();
    // The phrase replaces what stood in the input line and waits there; the player still has to
    // send it.
    Text2->SetText(gChatButtonText[Index]);
    Text2->MoveCaretToEnd();
}

void FrmChat::ReadChatButtons()
{
    // Without the file the buttons are empty; one that cannot be read is
    // told, and leaves the phrases as they were.
    const QString path = ChatSavePath();
    if (!QFileInfo::exists(path))
        return;
    try {
        RecordFile file;
        file.Open(path, kChatRecordLength);
        // Record n belongs to button n, counted from 1, and WriteChatButtons uses the same
        // numbering and record length. Changing either in one place alone would misread the stored
        // file.
        for (int n = 1; n <= kChatButtons; ++n) {
            RecordReader record(file.Get(n));
            // Null characters in the fixed-length text are removed before the trimming, as they
            // are not blanks and would otherwise stay in the phrase.
            gChatButtonText[n] = ChatBlanks(record.Text(kChatRecordLength).remove(QChar(0))).trimmed();
        }
    } catch (const RuntimeError& e) {
        ReportSkippedFile(QStringLiteral("The chat phrases"), path, FileOpenProblem(path, true, e.Description()));
    }
}

// The phrases are written whole; a folder that is not there, or a write that
// fails, is told to the player.
void FrmChat::WriteChatButtons()
{
    const QString path = ChatSavePath();
    // Both kinds of failure leave their text here, so that one message at the end serves for a
    // missing folder and for a failed write.
    QString problem;
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir()) {
        problem = QStringLiteral("The folder ") + QDir::toNativeSeparators(QFileInfo(path).absolutePath()) +
                  QStringLiteral(" is missing.");
    } else {
        try {
            RecordFile file;
            file.Open(path, kChatRecordLength);
            for (int n = 1; n <= kChatButtons; ++n) {
                RecordWriter record(kChatRecordLength);
                record.Text(gChatButtonText[n], kChatRecordLength);
                file.Put(n, record.Data());
            }
        } catch (const RuntimeError& e) {
            problem = e.Description();
        }
    }
    if (!problem.isEmpty())
        MsgBox(QStringLiteral("The chat buttons' texts could not be saved.") + kCrLf + problem, vbExclamation);
}

// ---- The sound and icon lists -------------------------------------------------------

void FrmChat::GetSoundList()
{
    lstWavs->clear();
    QStringList names;
    for (const QString& file : QDir(gUserPath + QStringLiteral("Sounds")).entryList(QDir::Files))
        if (file.toUpper().endsWith(QLatin1String("WAV")))
            names << file.left(file.size() - 4);
    QStringList entries = names;
    entries << kRefresh << kAddSound;
    SortEntries(entries);
    // The prompt is added after the sorting, which keeps it on row 0 whatever the files are
    // called.
    lstWavs->addItem(kSelectSound);
    for (const QString& entry : entries) {
        lstWavs->addItem(entry);
        if (entry != kRefresh && entry != kAddSound)
            lstWavs->setItemData(lstWavs->count() - 1, 1);
    }
    lstWavs->setCurrentIndex(0);
}

// Fills the icon list and, beside it, mIconFiles, which keeps the full file name under the same
// row number. The rows show names without their extension, and gif and jpg files both occur, so
// the real name could not be had from the shown text.
void FrmChat::GetIconList()
{
    mIconCount = 0;
    lstIcons->clear();
    QStringList files;
    for (const QString& file : QDir(gUserPath + QStringLiteral("Icons")).entryList(QDir::Files)) {
        const QString upper = file.toUpper();
        if (upper.endsWith(QLatin1String("GIF")) || upper.endsWith(QLatin1String("JPG"))) {
            files << file;
            ++mIconCount;
        }
    }
    files << kRefresh;
    SortEntries(files);
    files.prepend(kSelectIcon);
    mIconFiles = QStringList();
    // Rows 0 and 1 are the prompt and, for names beginning with a letter or digit, the refresh
    // entry, since a bracket sorts before those. With icons a.gif and b.jpg the list has four
    // rows, and mIconFiles holds the names at 2 and 3.
    for (int i = 0; i < mIconCount + 3; ++i)
        mIconFiles << QString();
    for (int i = 0; i < files.size(); ++i) {
        QString shown = files[i];
        if (i >= 2 && i < mIconFiles.size()) {
            mIconFiles[i] = files[i];
            shown = files[i].left(files[i].size() - 4);
        }
        lstIcons->addItem(shown);
    }
    lstIcons->setCurrentIndex(0);
}

// Chooses an icon by its shown name as if the player had clicked it. A name that is not in the
// list changes nothing.
void FrmChat::SelectIcon(const QString& entry)
{
    const int index = lstIcons->findText(entry, Qt::MatchExactly);
    if (index < 0)
        return;
    lstIcons->setCurrentIndex(index);
    lstIcons_Click();
}

void FrmChat::lstIcons_Click()
{
    lstIcons->hide();
    const int index = lstIcons->currentIndex();
    const QString entry = lstIcons->currentText();
    if (entry == kRefresh) {
        GetIconList();
    } else if (entry == kSelectIcon || index < 0) {
        return;
    } else {
        // IconShow clears mIconAttached when it hides the icon but does not set it when it shows
        // one, so the flag is set here. Command1_Click reads it to know that an icon goes along.
        IconShow(true, gUserPath + QStringLiteral("Icons/") + mIconFiles.value(index));
        mIconAttached = -1;
        Text2->setFocus();
    }
}

void FrmChat::lstWavs_Click()
{
    // Choosing from the sound list takes an attached icon off first, so the line sent for a sound
    // carries no icon.
    IconShow(false, QStringLiteral("None"));
    if (lstWavs->isHidden())
        return;
    lstWavs->hide();
    const QString entry = lstWavs->currentText();
    if (entry == kRefresh) {
        GetSoundList();
        return;
    }
    if (entry == kAddSound) {
        Add_Sounds();
        return;
    }
    if (entry == kSelectSound || entry.isEmpty())
        return;
    // The input line carries the choice to Command1_Click, which knows a sound by the leading "WAV
    // ". For bell the box holds "WAV bell", mSoundFile is bell.wav, and the line sent ends in "WAV
    // bell.wav".
    Text2->SetText(QStringLiteral("WAV ") + entry);
    if (entry.toUpper() == QLatin1String("SLAP")) {
        Text2->SetText(QStringLiteral("<SLAP>"));
        PlaySoundFile(gUserPath + QStringLiteral("Sounds/slap.wav"));
    }
    mSoundFile = entry + QStringLiteral(".wav");
    // While the connection is being made the sound is just played here; Command1_Click would send
    // nothing in that state.
    if (gNetGame == kNetConnecting) {
        PlaySoundFile(gUserPath + QStringLiteral("Sounds/") + mSoundFile);
        return;
    }
    Command1_Click();
}

// The icon and the input line share Picture1. At design size the line is 3810 twips wide without
// an icon; with one it starts at 765 and keeps 3810 - 765 = 3045. Hiding the icon also detaches it
// from the next message.
void FrmChat::IconShow(bool DoShow, const QString& WhatPic)
{
    const QRectF box = ControlTwips(*Picture1);
    if (!DoShow) {
        Place(Text2, 0, Top(Text2), box.width(), Height(Text2));
        imgIcon->hide();
        mIconAttached = 0;
        return;
    }
    try {
        imgIcon->SetPicture(QPixmap::fromImage(LoadPicture(WhatPic)));
    } catch (const RuntimeError&) {
        // The image keeps its previous picture.
    }
    Place(Text2, Left(imgIcon) + Width(imgIcon), Top(Text2), box.width() - Width(imgIcon), Height(Text2));
    imgIcon->show();
}

// Looks for an emoticon shortcut in the text and returns the text to send. A match has a side
// effect: SelectIcon attaches the icon, which Command1_Click tests right after this call.
QString FrmChat::ShortCutCheck(const QString& CheckString)
{
    const ShortCut found = FindShortCut(CheckString);
    // A shortcut whose icon is not in the list stays in the text as typed.
    if (found.entry.isEmpty() || lstIcons->findText(found.entry, Qt::MatchExactly) < 0)
        return CheckString;
    SelectIcon(found.entry);
    return found.text;
}

// ---- The input line and the send ----------------------------------------------------

void FrmChat::Text2_KeyPress(int& KeyAscii)
{
    if (KeyAscii == 13) {
        KeyAscii = 0;
        Command1_Click();
    } else if (KeyAscii == 8 && Text2->Text().isEmpty() && mIconAttached != 0) {
        IconShow(false, QStringLiteral("None"));
    }
}

void FrmChat::Command1_Click()
{
    if (gNetGame == kNetConnecting)
        return;
    // A line on the wire ends only where the program ends it: a pasted line
    // break travels as a blank.
    Text2->SetText(ChatBlanks(Text2->Text()));
    // An empty line is not sent by itself, but an attached icon may go without words.
    if (mIconAttached == 0 && Text2->Text().trimmed().isEmpty())
        return;
    // The window may be gone when NetSend returns; the guarded pointer lets the code find that out
    // before it touches a member again.
    QPointer<FrmChat> self(this);
    try {
        // This must come before the test of mIconAttached below, since a shortcut found in the
        // text sets that flag.
        mOutText = ShortCutCheck(Text2->Text().trimmed());
        gChatMsgCount = NextChatMsgCount();
        if (mIconAttached != 0) {
            // The wire gets the icon's file name, closed by an exclamation mark and followed by
            // the text, as in "ICO smile.gif!hello". The local line becomes "PIC <smile> hello"
            // for the transcript. Both read the chosen row, and then IconShow detaches the icon so
            // it is not sent twice.
            mOutText = QStringLiteral("ICO ") + mIconFiles.value(lstIcons->currentIndex()) + QStringLiteral("!") +
                       mOutText;
            Text2->SetText(QStringLiteral("PIC <") + lstIcons->currentText() + QStringLiteral("> ") + Text2->Text());
            IconShow(false, QStringLiteral("None"));
        }
        if (mOutText == QLatin1String("<SLAP>"))
            mOutText = QStringLiteral("<SMACK>");
        const QString typed = Text2->Text();
        // From here on the text in the box decides what is shown locally, while mOutText is what
        // travels. The two differ for icons, sounds and <SLAP>, which goes out as <SMACK>.
        const bool sound = typed.left(4).toUpper() == QLatin1String("WAV ");
        if (sound) {
            // A sound typed by hand has no name set by the list, so the name is what follows "WAV
            // "; the player then has to type the extension too.
            if (mSoundFile.isEmpty())
                mSoundFile = typed.mid(4);
            mOutText = QStringLiteral("WAV ") + mSoundFile;
        }
        mOutText = ChatBlanks(gPlayerName) + QStringLiteral(": ") + mOutText;
        // The chat line travels as SY, the message count, a # and then the player's name and text.
        NetSend(QStringLiteral("SY ") + Str(gChatMsgCount) + QStringLiteral("#") + mOutText, 1);
        if (!self)
            return;
        // The send can end with the game offline; then the window closes and the line is not added
        // to the transcript.
        if (gNetGame == kNetOffline) {
            Unload();
            return;
        }

        QString transcript = Text1->Text() + kCrLf;
        if (sound) {
            transcript += QStringLiteral("Sent: WAV ") + typed.mid(4).trimmed();
            if (IsPlainFileName(mSoundFile))
                PlaySoundFile(gUserPath + QStringLiteral("Sounds/") + mSoundFile);
        } else if (typed.left(7).toUpper() == QLatin1String("<SMACK>")) {
            AvatarSlap();
            transcript += QStringLiteral("Sent: Smack Slap! (Ouch!) ");
        } else if (typed.left(6).toUpper() == QLatin1String("<SLAP>")) {
            transcript += QStringLiteral("Sent: You slapped your opponent! ");
        } else {
            transcript += ChatBlanks(gPlayerName) + QStringLiteral(": ") + typed.trimmed();
        }
        // The transcript passes through CutTranscript on each send before it goes back into the
        // box, and the caret is moved to the end so that the newest line is in view.
        Text1->SetText(CutTranscript(transcript));
        Text1->MoveCaretToEnd();
        // Cleared after use, or the next sound typed by hand would go out under the previous
        // file's name.
        mSoundFile.clear();
        mOutText.clear();
        Text2->SetText(QString());
    } catch (const RuntimeError& e) {
        // An error skips the clearing above, so the input line keeps its text and the player can
        // send it again once connected.
        if (e.Number() == sckBadState)
            MsgBox(QStringLiteral("You have to be connected to your opponent first!"), vbCritical,
                   QStringLiteral("Verrano Online"));
    }
}
