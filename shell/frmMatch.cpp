/*
 * Lets the player set the target score and then go on with the current game or prepare a new one.
 * Both buttons go through CheckPoints first, which stores the target only if it is accepted; a
 * refused one leaves the dialog open. Form_Load turns the remote side of an online game away
 * before it fills in any text. The unload handler refreshes the status bar, so the globals must be
 * up to date before Unload is called.
 */
#include "shell/frmMatch.h"

#include "game/modGlobals.h"
#include "game/modPlayer.h"
#include "game/modRecords.h"
#include "game/modStatus.h"
#include "game/modUtil.h"
#include "online/modNET.h"
#include "platform/Dialogs.h"
#include "shell/modFormLook.h"

#include <QKeyEvent>
#include <limits>

// The function is shared by all instances of the form, so a replacement stays in force until
// another is assigned.
std::function<void(const QString&, int&)> FrmMatch::SendLine = [](const QString& line, int& socket) {
    NetSend(line, socket);
};

// The number is compared as a long long and narrowed to int only once it is known to fit. "40000"
// is above 32767 and gives TooMany; the points then stay 0, as they do for TooFew, so read them
// only after Accepted.
GamePointsCheck CheckGamePoints(const QString& text)
{
    const long long value = LeadingNumber(text);
    GamePointsCheck check;
    if (value < kMinimumGamePoints)
        check.verdict = GamePointsCheck::TooFew;
    else if (value > std::numeric_limits<int16_t>::max())
        check.verdict = GamePointsCheck::TooMany;
    else
        check = {GamePointsCheck::Accepted, static_cast<int>(value)};
    return check;
}

// Str supplies the blank before a number that is not negative, so no blank is written after the
// "#": 25 becomes " 25" and the line "MP # 25".
QString GamePointsLine(int points) { return QStringLiteral("MP") + QStringLiteral(" ") + QStringLiteral("#") + Str(points); }

FrmMatch::FrmMatch() : Form(QStringLiteral("frmMatch"), DialogOwner())
{
    MakeFixedDialog(this, QStringLiteral("Game Point Setup"), 4680, 4605);
    setFont(ArialFont(12));

    lblMatch = new QLabel(this);
    lblMatch->setObjectName(QStringLiteral("lblMatch"));
    lblMatch->setFont(ArialFont(9.75));
    lblMatch->setWordWrap(true);
    lblMatch->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTw(lblMatch, 105, 195, 4410, 2475);

    txtPoints = new QLineEdit(QStringLiteral("21"), this);
    txtPoints->setObjectName(QStringLiteral("txtPoints"));
    txtPoints->setAlignment(Qt::AlignRight);
    txtPoints->setMaxLength(5);
    txtPoints->setFont(ArialFont(12, true));
    // The filter sees a key press before the box does, so a refused character does not get into
    // the text.
    txtPoints->installEventFilter(this);
    PlaceTw(txtPoints, 1590, 2805, 570, 420);
    WidenToShow(txtPoints, QStringLiteral("00000"));   // the largest target has five digits

    lblpoints = new QLabel(QStringLiteral("Points"), this);
    lblpoints->setObjectName(QStringLiteral("lblpoints"));
    PlaceTw(lblpoints, 2295, 2835, 795, 360);

    cmdCancel = new QPushButton(QStringLiteral("Continue with Current Game"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    PlaceTw(cmdCancel, 728, 3525, 3225, 435);
    cmdStart = new QPushButton(QStringLiteral("Start New Game"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    PlaceTw(cmdStart, 728, 3990, 3225, 435);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { RunHandler([this] { cmdCancel_Click(); }); });
    connect(cmdStart, &QPushButton::clicked, this, [this] { RunHandler([this] { cmdStart_Click(); }); });
}

void FrmMatch::Form_Load()
{
    // The host decides the target of an online game: the remote side's would
    // be ignored there, and the two copies would end the game at different scores.
    if (gNetGame != kNetOffline && gNetRole == kNetRemote) {
        MsgBox(QStringLiteral("Only the host of an Internet game can set its game points."), vbInformation,
               QStringLiteral("Verrano Online"));
        // Form_QueryUnload reports a cancel only for the close box, so this unload from code has
        // to set the flag itself.
        gDialogCancelled = -1;
        Unload();
        return;
    }
    // With the last game over there is none to continue, which leaves starting a new one.
    if (gGameOver == -1)
        cmdCancel->hide();
    lblMatch->setText(QStringLiteral("To set up the number of points it takes to win a game, change the value "
                                     "below.\n\nA 21 point game would take at least two rounds to complete.\n\nThe "
                                     "first player to reach the number of points set, wins the game."));
    txtPoints->setText(QString::number(gGamePoints));
}

// Accepting has a side effect: the target goes into gGamePoints and the player record. A refusal
// changes neither; it explains the limit, puts 21 back in the box and returns false, on which both
// callers stop.
bool FrmMatch::CheckPoints()
{
    const GamePointsCheck check = CheckGamePoints(txtPoints->text());
    if (check.verdict == GamePointsCheck::Accepted) {
        gGamePoints = check.points;
        gPlayerRecord.Extra[0] = check.points;
        return true;
    }
    if (check.verdict == GamePointsCheck::TooFew)
        MsgBox(QStringLiteral("A game is completed when a player reaches a minimum of 21 points. Please set the game "
                              "points to 21 or higher."),
               vbOKOnly);
    else
        MsgBox(QStringLiteral("A game can be played to at most 32767 points. Please set the game points to 32767 "
                              "or lower."),
               vbOKOnly);
    txtPoints->setText(QStringLiteral("21"));
    return false;
}

void FrmMatch::cmdCancel_Click()
{
    if (!CheckPoints())
        return;
    if (gNetGame != kNetOffline) {
        // SendLine takes the socket by non-const reference, so it needs a variable; a literal 1
        // would not bind.
        int socket = 1;
        SendLine(GamePointsLine(gGamePoints), socket);
    }
    Unload();
}

// The check comes before the resets, so a refused target does not cost the player the running
// game. The dialog deals no cards itself: it marks round and game as over (-1) and clears the
// totals.
void FrmMatch::cmdStart_Click()
{
    if (!CheckPoints())
        return;
    gRoundsPlayed = 0;
    gRoundOver = -1;
    gFirstPlayer = 0;   // the next deal tosses for the first player
    ResetGameTotals();
    ResetStatusBar();
    gGameOver = -1;
    gSampleMode = 0;
    Unload();
}

// The close box leaves the target as it was and says the dialog was cancelled.
void FrmMatch::Form_QueryUnload(int& /*cancel*/, int unloadMode)
{
    if (unloadMode == vbFormControlMenu)
        gDialogCancelled = -1;
}

void FrmMatch::Form_Unload(int& /*cancel*/)
{
    RunHandler([] { UpdateStatusBar(false); });
}

// Only digits go into the points box; control keys and the minus sign pass.
bool FrmMatch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == txtPoints && event->type() == QEvent::KeyPress) {
        // Keys without text, such as the arrows, skip the loop and reach the box. Enter (13)
        // passes as a code below 32, while "a" brings up the message, and returning true swallows
        // the key.
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        for (const QChar c : typed) {
            if (c.unicode() < 32 || c == QLatin1Char('-') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))
                continue;
            RunHandler([] { MsgBox(QStringLiteral("Enter a number"), vbOKOnly); });
            return true;
        }
    }
    return Form::eventFilter(watched, event);
}

void FrmMatch::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // close() sends the same close event as the window's close box, instead of unloading
        // directly.
        close();
        return;
    }
    Form::keyPressEvent(event);
}
