#include "shell/frmName.h"

#include "game/frmStdSm.h"
#include "game/frmVorano.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modLayout.h"
#include "game/modPlayer.h"
#include "game/modRecords.h"
#include "game/modUtil.h"
#include "platform/Color.h"
#include "platform/Dialogs.h"
#include "platform/RecordFile.h"
#include "platform/Screen.h"
#include "shell/modFormLook.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QValidator>
#include <QWindow>
#include <qdrawutil.h>

#include <algorithm>
#include <functional>

namespace {

// The names of the players of records 1..10, trimmed, read without
// disturbing the player-record buffer, which holds the current player's
// record for whoever writes it next. A record never written holds zero bytes
// where a free one holds blanks: either is free. So is a damaged one, which
// holds no player (start-up has said so): it is not offered, and a new
// player may take its place.
QStringList ReadPlayerNames()
{
    QStringList names;
    for (int n = 1; n <= 10; ++n)
        names << PlayerNameOnFile(PlayerRecord::FromBytes(Channel(kPlayersChannel).Get(n)));
    return names;
}

// Only what the record's name field can hold can be typed.
class NameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& /*pos*/) const override
    {
        return FitsNameField(input) ? Acceptable : Invalid;
    }
};

// A button with a picture for its face and the caption over it; the plain
// button when there is no picture.
class FaceButton : public QPushButton {
public:
    using QPushButton::QPushButton;
    void SetFace(const QPixmap& face)
    {
        face_ = face;
        update();
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (face_.isNull()) {
            QPushButton::paintEvent(event);
            return;
        }
        QPainter p(this);
        p.drawPixmap(rect(), face_);
        qDrawShadePanel(&p, rect(), palette(), isDown(), 2);
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
        p.drawText(rect().translated(isDown() ? 1 : 0, isDown() ? 1 : 0), Qt::AlignCenter, text());
    }

private:
    QPixmap face_;
};

// The frame lines, in twips: from, to, colour and width in pixels.
struct FrameLine {
    int x1, y1, x2, y2;
    int32_t colour;
    int width;
};
constexpr FrameLine kFrameLines[] = {
    {15, 15, 4835, 15, 0x00404040, 2},       // top edge
    {0, 1635, 4750, 1635, 0x00404040, 10},   // bottom edge
    {10, 0, 10, 1665, 0x00808080, 2},        // left edge
    {4800, 15, 4800, 1800, 0x00000000, 10},  // right edge
};

} // namespace

PlayerSlot FindPlayerSlot(const QStringList& names, const QString& name)
{
    PlayerSlot slot;
    for (int n = 1; n <= std::min<int>(10, static_cast<int>(names.size())); ++n) {
        if (names[n - 1].isEmpty()) {
            slot.free = n;
            break;
        }
        if (names[n - 1] == name) {
            slot.found = n;
            break;
        }
    }
    return slot;
}

QStringList PlayerChoices(const QStringList& names, int current)
{
    QStringList choices;
    if (current >= 1 && current <= names.size())
        choices << names[current - 1];
    for (int n = 1; n <= names.size(); ++n) {
        if (n == current)
            continue;
        if (names[n - 1].isEmpty())
            break;
        choices << names[n - 1];
    }
    return choices;
}

FrmName::FrmName() : Form(QStringLiteral("frmName"), DialogOwner())
{
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(TwipsToPxX(4830), TwipsToPxY(1665));
    setFont(ArialFont(12));

    imgTop = new ImageBox(this, QStringLiteral("imgTop"));
    imgTop->SetStretch(true);
    PlaceTw(imgTop, 210, 150, 3255, 510);

    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    // The box keeps what is typed: nothing is completed onto it, so that
    // "Max" can be a player beside "Maximiliana", and Enter confirms the name
    // shown rather than taking a completion. The list offers the names; a
    // name typed is one of them only when it is the same, letter case
    // included: "ANN" is not "Ann".
    Combo1->setCompleter(nullptr);
    Combo1->lineEdit()->setMaxLength(kPlayerNameWidth);
    Combo1->lineEdit()->setValidator(new NameValidator(Combo1));
    PlaceTw(Combo1, 472, 405, 2730, 390);

    auto* ok = new FaceButton(QStringLiteral("OK"), this);
    cmdOK = ok;
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setFont(ArialFont(12, true));
    SetDefaultButton(cmdOK);
    PlaceTw(cmdOK, 3660, 285, 1050, 525);
    connect(cmdOK, &QPushButton::clicked, this, [this] { RunHandler([this] { cmdOK_Click(); }); });

    Label1 = new QLabel(QStringLiteral("Please enter or select a player name for score keeping."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(ArialFont(12, true));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The prompt is a handle for dragging the window, as its background is.
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    PlaceTw(Label1, 90, 945, 4260, 735);
    QPalette pal = Label1->palette();
    pal.setColor(QPalette::WindowText, ColorFromBgr(0x00000040));
    Label1->setPalette(pal);
}

// Each step stands alone: one that fails leaves the dialog as designed there.
void FrmName::Form_Load()
{
    const auto step = [](const std::function<void()>& body) {
        try {
            body();
        } catch (const std::exception&) {
        }
    };
    step([this] {
        if (!frmVorano.IsLoaded())
            return;
        const QRect main = frmVorano->frameGeometry();
        move(main.x() + main.width() / 2 - width(), main.y() + main.height() / 2 - height());
    });
    step([this] {
        if (!frmVorano.IsLoaded())
            return;
        // The main window's own picture, without the table's controls on it.
        background_ = QPixmap(size());
        background_.fill(palette().color(QPalette::Window));
        frmVorano->render(&background_, QPoint(), QRegion(QRect(QPoint(), size())), QWidget::DrawWindowBackground);
    });
    step([this] {
        QPalette pal = Label1->palette();
        pal.setColor(QPalette::WindowText, ColorFromBgr(gFontColor));
        Label1->setPalette(pal);
    });
    step([this] {
        const QPixmap marble(gUserPath + QStringLiteral("Backgrounds/MarbleGrey.gif"));
        if (!marble.isNull())
            static_cast<FaceButton*>(cmdOK)->SetFace(marble);
    });
    // The drop-down menu's first header is the wood plank.
    step([this] { imgTop->SetPicture(ProgramPicture(QStringLiteral("menutop_wood"))); });
    step([this] {
        const QStringList names = ReadPlayerNames();
        if (gPlayerNo >= 1 && gPlayerNo <= 10) {
            gPlayerName = names[gPlayerNo - 1];
            startName_ = gPlayerName;
        }
        // Without a current player the players on file are offered as well, so
        // that none of them is ever made afresh over its own record.
        const QStringList choices = PlayerChoices(names, gPlayerNo);
        Combo1->addItems(choices);
        if (choices.size() >= 10)
            Combo1->setEditable(false);   // ten players: only they can be picked
        else
            Combo1->addItem(QString());
        Combo1->setCurrentIndex(0);
        // The name shown is selected: a name typed takes its place.
        if (Combo1->isEditable())
            Combo1->lineEdit()->selectAll();
    });
}

void FrmName::cmdOK_Click()
{
    // The name is taken only once it is accepted: a refused one leaves the
    // current player's name as it was.
    const QString name = Combo1->currentText().trimmed();
    if (name.isEmpty()) {
        MsgBox(QStringLiteral("Please enter a name..."), vbExclamation, QStringLiteral("Unknown Player"));
        return;
    }
    if (name == startName_) {
        Unload();
        return;
    }
    if (HasBadFileChars(name))
        return;

    hide();
    if (frmVorano.IsLoaded())
        frmVorano->Show();
    gSampleMode = 0;
    const PlayerSlot slot = FindPlayerSlot(ReadPlayerNames(), name);
    if (slot.found != 0 || slot.free != 0) {
        gPlayerName = name;
        SwitchPlayer(slot.found, slot.free);
    }
    ClearTable();
    Unload();
}

// Nothing can be played without a player: until there is one the window
// manager's close (the dialog has no close box of its own) leaves the dialog
// open, as Esc does. The program's own unloading and its close go through.
void FrmName::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode == vbFormControlMenu && gPlayerNo == 0 && gClosing == 0)
        cancel = -1;
}

// Stores the outgoing player's options and current game, then makes the found
// player current, or a new player in the free record.
void FrmName::SwitchPlayer(int found, int free)
{
    if (gPlayerNo != 0) {
        SavePlayer();
        GameToRecord();
        PutGameRecord(CurrentGameRecord(gPlayerNo));
    }
    if (found != 0) {
        gPlayerNo = found;
        LoadPlayer(found);
    } else {
        gPlayerNo = free;
        GetPlayerRecord(kTemplateRecord);
        gPlayerRecord.Name = gPlayerName;
        for (int slot = 0; slot <= 2; ++slot)
            ResetPlayerStats(slot);
        // A record whose player a damaged "players.sav" has lost may still
        // have its game: the new player takes it back rather than wiping it.
        if (!HoldsCurrentGame(gPlayerNo)) {
            ResetGameTotals();
            ClearGameRecord();
            PutGameRecord(CurrentGameRecord(gPlayerNo));
        }
        PutPlayerRecord(gPlayerNo);
        GetPlayerRecord(gPlayerNo);
        LoadPlayer(gPlayerNo);
    }
    RedrawTable();
    // Only the match standing comes with a player: no round is on the table.
    gRoundOver = -1;
}

void FrmName::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    if (!background_.isNull())
        p.drawPixmap(0, 0, background_);
    for (const FrameLine& line : kFrameLines) {
        p.setPen(QPen(ColorFromBgr(line.colour), line.width));
        p.drawLine(TwipsToPxX(line.x1), TwipsToPxY(line.y1), TwipsToPxX(line.x2), TwipsToPxY(line.y2));
    }
}

void FrmName::mousePressEvent(QMouseEvent* event)
{
    // The header picture is no handle: only the background and the prompt are.
    if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr) {
        dragging_ = true;
        dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
        return;
    }
    Form::mousePressEvent(event);
}

void FrmName::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_ && (event->buttons() & Qt::LeftButton) != 0) {
        DragDialog(event);
        return;
    }
    Form::mouseMoveEvent(event);
}

void FrmName::mouseReleaseEvent(QMouseEvent* event)
{
    dragging_ = false;
    Form::mouseReleaseEvent(event);
}

// The window system moves the window where it offers to (it follows the
// pointer until the button is released); elsewhere the window follows the
// pointer here.
void FrmName::DragDialog(QMouseEvent* event)
{
    if (QWindow* window = windowHandle(); window != nullptr && window->startSystemMove()) {
        dragging_ = false;
        return;
    }
    move(event->globalPosition().toPoint() - dragOffset_);
}
