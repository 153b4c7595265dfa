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
#include "platform/RuntimeError.h"
#include "platform/Screen.h"
#include "shell/modFormLook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QValidator>
#include <QWindow>
#include <qdrawutil.h>

#include <algorithm>
#include <functional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Stores the current player's options and current game before another
// player becomes current.
void StoreOutgoingPlayer()
{
    if (gPlayerNo == 0)
        return;
    SavePlayer();
    GameToRecord();
    PutGameRecord(CurrentGameRecord(gPlayerNo));
}

// Puts a record back as it was before a write that is being undone. One
// that cannot be put back is left as it is: the other records are put back
// all the same.
void PutBack(RecordFile& file, int32_t recNo, const QByteArray& before)
{
    try {
        file.Put(recNo, before);
    } catch (const RuntimeError&) {
    }
}

} // namespace

// The player's record goes last, and a write that fails puts back each record
// the others overwrote, one by one: the player is stored whole or not at all,
// and the buffers keep the current player's record and game.
void StoreNewPlayer(int recNo, const QString& name, bool takeGame)
{
    RecordFile& backup = Channel(kBackupChannel);
    RecordFile& rounds = Channel(kRoundsChannel);
    const int32_t gameRecNo = CurrentGameRecord(recNo);
    const QByteArray game = backup.Get(gameRecNo);
    const QByteArray history = rounds.Get(recNo);
    const PlayerRecord currentPlayer = gPlayerRecord;
    const GameRecord currentGame = gGameRecord;
    bool gameWritten = false;
    bool historyWritten = false;
    try {
        GetPlayerRecord(kTemplateRecord);
        gPlayerRecord.Name = name;
        for (int slot = 0; slot <= 2; ++slot)
            ResetPlayerStats(slot);
        if (!takeGame) {
            ClearGameRecord();
            PutGameRecord(gameRecNo);
            gameWritten = true;
            rounds.Put(recNo, RoundsRecord{}.ToBytes());
            historyWritten = true;
        }
        PutPlayerRecord(recNo);
    } catch (const RuntimeError&) {
        gPlayerRecord = currentPlayer;
        gGameRecord = currentGame;
        if (gameWritten)
            PutBack(backup, gameRecNo, game);
        if (historyWritten)
            PutBack(rounds, recNo, history);
        throw;
    }
}

namespace {

// The current game on file for player record playerNo, without disturbing the game buffer.
GameRecord StoredGame(int playerNo)
{
    return GameRecord::FromBytes(ReadRecord(kBackupChannel, CurrentGameRecord(playerNo)));
}

// A damaged name as far as it can be shown: each character that cannot be
// shown as a question mark; empty when nothing of a name is left in it.
QString ReadableName(const PlayerRecord& r)
{
    QString name = TrimmedName(r);
    for (QChar& c : name)
        if (!c.isPrint())
            c = QLatin1Char('?');
    const bool anyLetter = std::any_of(name.begin(), name.end(), [](QChar c) { return c.isLetterOrNumber(); });
    return anyLetter && !IsFillName(name) ? name : QString();
}

QString RoundsText(int rounds)
{
    return rounds == 1 ? QStringLiteral("1 round") : QStringLiteral("%1 rounds").arg(rounds);
}

// The match standing of a game, in one line.
QString StandingText(const GameRecord& g)
{
    const int target = GameTargetOf(g.GamePoints);
    if (g.RoundsPlayed == 0 && g.GameScore[1] == 0 && g.GameScore[2] == 0)
        return QStringLiteral("A new game to %1 points: no round played yet.").arg(target);
    return QStringLiteral("%1 game to %2 points: the player %3, the opponent %4, after %5.")
        .arg(g.GameOver == -1 ? QStringLiteral("A finished") : QStringLiteral("A"))
        .arg(target)
        .arg(g.GameScore[1])
        .arg(g.GameScore[2])
        .arg(RoundsText(g.RoundsPlayed));
}

QString NoRoomText(const QString& name)
{
    return QStringLiteral("There is no free place for ") + name +
           QStringLiteral(": the ten places of the player file hold players, and damaged records and lost "
                          "players' games that are kept for their owners.") +
           kCrLf + kCrLf + QStringLiteral("Nothing is changed.");
}

} // namespace

QString NoRoomForAnotherText()
{
    return QStringLiteral("There is no room for another player: the player file holds ten players, as many as it "
                          "can keep.") +
           kCrLf + kCrLf +
           QStringLiteral("To make room, open Scores and Stats in the Game menu (F8), select the name of a player "
                          "you no longer need, and press Delete Player. Then choose Change/New Player (Ctrl+P) "
                          "and type the new name.");
}

namespace {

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

PlayerSlot FindPlayerSlot(const QList<PlayerPlace>& places, const QString& name)
{
    // Every record is looked at: a free record may lie before a player's.
    PlayerSlot slot;
    for (int n = 1; n <= std::min<int>(10, static_cast<int>(places.size())); ++n) {
        const PlayerPlace& place = places[n - 1];
        if (place.kind == PlayerPlace::Player && place.name == name)
            return {n, 0, {}, {}};
        if (place.kind == PlayerPlace::Free && slot.free == 0)
            slot.free = n;
        if (place.kind == PlayerPlace::LostGame)
            slot.lost << n;
        if (place.kind == PlayerPlace::Damaged)
            slot.damaged << n;
    }
    return slot;
}

QStringList PlayerChoices(const QList<PlayerPlace>& places, int current)
{
    QStringList choices;
    if (current >= 1 && current <= places.size() && places[current - 1].kind == PlayerPlace::Player)
        choices << places[current - 1].name;
    for (int n = 1; n <= places.size(); ++n) {
        if (n != current && places[n - 1].kind == PlayerPlace::Player)
            choices << places[n - 1].name;
    }
    return choices;
}

namespace {

// What a record that holds no player shows of itself, for the questions.
QString NoPlayerText(int recNo, const PlayerRecord& r)
{
    if (PlayerRecordProblem(r).isEmpty())
        return QStringLiteral("Record %1 of the player file has lost its player's name").arg(recNo);
    if (const QString readable = ReadableName(r); !readable.isEmpty())
        return QStringLiteral("The name in record %1 of the player file is damaged (it reads \"%2\")")
            .arg(recNo)
            .arg(readable);
    return QStringLiteral("The name in record %1 of the player file cannot be read").arg(recNo);
}

} // namespace

QString LostGameQuestion(int recNo, const PlayerRecord& r, const GameRecord& g, const QString& name)
{
    return NoPlayerText(recNo, r) + QStringLiteral(", but that player's game is still on file:") + kCrLf + kCrLf +
           StandingText(g) + kCrLf + kCrLf + QStringLiteral("Is this your game? If it is, ") + name +
           QStringLiteral(" takes it over. If not, it stays on file for its owner and ") + name +
           QStringLiteral(" starts a new game.");
}

QString DamagedPlaceQuestion(int recNo, const PlayerRecord& r, const QString& name)
{
    return NoPlayerText(recNo, r) + QStringLiteral(", and no game of its player is on file.") + kCrLf + kCrLf +
           QStringLiteral("There is no other place for ") + name + QStringLiteral(". Shall ") + name +
           QStringLiteral(" take the place of this record? What is left of it is then lost.");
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
        const QList<PlayerPlace> places = ReadPlayerPlaces();
        if (gPlayerNo >= 1 && gPlayerNo <= 10) {
            gPlayerName = places[gPlayerNo - 1].name;
            startName_ = gPlayerName;
        }
        // Without a current player the players on file are offered as well, so
        // that none of them is ever made afresh over its own record.
        const QStringList choices = PlayerChoices(places, gPlayerNo);
        Combo1->addItems(choices);
        if (choices.size() >= 10) {
            // Ten players: only they can be picked. A name typed that is none
            // of theirs is told why it cannot be taken.
            Combo1->setEditable(false);
            Combo1->installEventFilter(this);
            cmdOK->installEventFilter(this);
        } else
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
    if (name.isEmpty() || IsFillName(name)) {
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
    const QPointer<FrmName> self(this);
    const PlayerSlot slot = FindPlayerSlot(ReadPlayerPlaces(), name);
    bool switched = true;
    if (slot.found != 0) {
        StoreOutgoingPlayer();
        gPlayerNo = slot.found;
        LoadPlayer(slot.found);
    } else {
        // A lost player's game goes to a new player only when the player
        // says it is theirs; a damaged record gives its place only when no
        // other is left, and only when the player says so.
        const int claimed = AskForPlace(slot.lost, name, true);
        int recNo = claimed != 0 ? claimed : slot.free;
        if (recNo == 0 && self && gClosing == 0)
            recNo = AskForPlace(slot.damaged, name, false);
        if (!self || gClosing != 0)
            return;
        switched = MakePlayer(recNo, name, claimed != 0);
    }
    if (switched) {
        RedrawTable();
        // Only the match standing comes with a player: no round is on the table.
        gRoundOver = -1;
        ClearTable();
    } else if (gPlayerNo == 0) {
        // Nothing can be played without a player: the dialog asks again.
        show();
        return;
    }
    Unload();
}

// The box that ten players lock takes a key as the start of a player's name
// (it picks the first player whose name starts with what was typed); a name
// that no player's starts with, typed there or on the OK button, is told,
// once, that there is no room for another player.
bool FrmName::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched != Combo1 && watched != cmdOK) || event->type() != QEvent::KeyPress || Combo1->isEditable())
        return Form::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    const QString text = key->text();
    const bool typed = !text.isEmpty() && text.at(0).isPrint() && !text.trimmed().isEmpty() &&
                       (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    if (!typed)
        return Form::eventFilter(watched, event);
    // What was typed runs on while the keys follow each other as the
    // box's own search takes them.
    const bool goesOn = typedAt_.isValid() && typedAt_.elapsed() < QApplication::keyboardInputInterval();
    typedAt_.start();
    typed_ = goesOn ? typed_ + text : text;
    for (int i = 0; i < Combo1->count(); ++i)
        if (Combo1->itemText(i).startsWith(typed_, Qt::CaseInsensitive))
            return Form::eventFilter(watched, event);
    typed_.clear();
    if (!noRoomTold_) {
        noRoomTold_ = true;
        RunHandler([] { MsgBox(NoRoomForAnotherText(), vbInformation); });
    }
    return true;
}

// Nothing can be played without a player: until there is one the window
// manager's close (the dialog has no close box of its own) leaves the dialog
// open, as Esc does. The program's own unloading and its close go through.
void FrmName::Form_QueryUnload(int& cancel, int unloadMode)
{
    if (unloadMode == vbFormControlMenu && gPlayerNo == 0 && gClosing == 0)
        cancel = -1;
}

// The program cannot tell whose a lost game is, nor whether a damaged record
// is worth keeping: it shows each of these records (with lostGames, those
// whose game is on file; else the damaged ones) and asks. Returns the record
// the new player of that name takes, 0 for none.
int FrmName::AskForPlace(const QList<int>& records, const QString& name, bool lostGames)
{
    const QPointer<FrmName> self(this);
    for (int recNo : records) {
        const PlayerRecord r = PlayerRecord::FromBytes(ReadRecord(kPlayersChannel, recNo));
        const int answer =
            lostGames ? MsgBox(LostGameQuestion(recNo, r, StandingToKeep(StoredGame(recNo)), name),
                               vbYesNo | vbQuestion, QStringLiteral("Lost Game"))
                      : MsgBox(DamagedPlaceQuestion(recNo, r, name), vbYesNo | vbQuestion,
                               QStringLiteral("Damaged Record"));
        if (!self || gClosing != 0)
            return 0;
        if (answer == vbYes)
            return recNo;
    }
    return 0;
}

// Makes a new player of that name in record recNo, after storing the
// current player's options and game. A player that cannot be stored is not
// made: the current player stays. False when no player was made.
bool FrmName::MakePlayer(int recNo, const QString& name, bool takeGame)
{
    if (recNo == 0) {
        MsgBox(NoRoomText(name), vbExclamation);
        return false;
    }
    StoreOutgoingPlayer();
    try {
        StoreNewPlayer(recNo, name, takeGame);
    } catch (const RuntimeError& e) {
        QString text = NotStoredText(QStringLiteral("The new player ") + name, e.Number(), e.Description());
        if (gPlayerNo != 0)
            text += kCrLf + kCrLf + QStringLiteral("You play on as ") + gPlayerName + QStringLiteral(".");
        MsgBox(text, vbExclamation);
        return false;
    }
    gPlayerNo = recNo;
    LoadPlayer(recNo);
    return true;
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
