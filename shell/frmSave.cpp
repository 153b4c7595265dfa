/*
 * Lets the player choose a saved-game box and passes the choice on through shared variables.
 * LoadForm fills the boxes from the slot records and sets the caption of the save button, and that
 * caption is the dialog's only record of its mode. Mouse events on the boxes reach eventFilter,
 * which turns a press into Text1_MouseDown and a release inside the box into Text1_Click; the
 * click sets selected_. The save button then stores slot and description and unloads, while Cancel
 * and the window's own close leave a cancel instead. LoadForm has to run before the dialog is
 * shown, since it supplies both texts and mode.
 */
#include "shell/frmSave.h"

#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modUtil.h"
#include "platform/Dialogs.h"
#include "platform/RecordFile.h"
#include "shell/modFormLook.h"

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>

namespace {

// Stands at the very start of the description of a game saved online. cmdSave_Click puts it there,
// IsNetSave tests for it, and the slot texts leave it out.
const QString kNetMark = QStringLiteral("^^");
// RestoreMode compares the button with this text, so the caption has to be set from this constant
// and nowhere else spelled differently.
const QString kRestoreCaption = QStringLiteral("Restore");
const QString kNetSaveCaption = QStringLiteral("NET Save");
// What a slot whose record is damaged shows.
const QString kDamagedSlot = QStringLiteral("damaged game");

// Tooltip colours mark the chosen slot in save mode, highlight colours the chosen box in restore
// mode.
enum BoxColours : int { kNormalColours, kToolTipColours, kHighlightColours };

// The slots' tops in twips, box n at element n - 1.
constexpr int kSlotTops[] = {960, 1305, 1635, 1980, 2325, 2655, 3000, 3330, 3660, 4005};

// A record of "backup.sav", read without disturbing the game-record buffer:
// whatever the buffer holds goes on into the next record the game writes.
GameRecord ReadSlot(int recNo) { return GameRecord::FromBytes(ReadRecord(kBackupChannel, recNo)); }

} // namespace

// The description is tested untrimmed: the mark counts only as its first two characters.
bool IsNetSave(const GameRecord& g) { return g.Description.startsWith(kNetMark); }

bool IsDamagedSlot(const GameRecord& g, const GameRecord& roundStart)
{
    return !GameRecordProblem(g).isEmpty() || !GameRecordProblem(roundStart).isEmpty();
}

// Both records are read from the file on each call, so the backup channel must be open.
bool IsDamagedSlot(int slot) { return IsDamagedSlot(ReadSlot(slot), ReadSlot(SavedRoundStartRecord(slot))); }

QString SaveSlotText(const GameRecord& g, int slot, const GameRecord& roundStart)
{
    // Damage is tested first, so that nothing out of a damaged record is shown as a description.
    if (IsDamagedSlot(g, roundStart))
        return kDamagedSlot + QStringLiteral(" ") + Str(slot);
    // A record of zero bytes gives a description that starts with a null character, so that counts
    // as never written just as an empty one does.
    if (g.Description.isEmpty() || g.Description.at(0) == QChar(0))
        return QStringLiteral("game ") + Str(slot);
    // The blanks go before the mark is looked for; "^^NET game" is shown as "NET game".
    QString text = g.Description.trimmed();
    if (text.startsWith(kNetMark))
        text = text.mid(kNetMark.size());
    return text;
}

RestoreSlotView RestoreSlotText(const GameRecord& g, const GameRecord& roundStart)
{
    // The view starts closed and without text, which is what a damaged or empty slot needs; only a
    // record with a game opens it.
    RestoreSlotView view;
    if (IsDamagedSlot(g, roundStart)) {
        view.text = kDamagedSlot;
        return view;
    }
    // Turn 0 means that the record holds no game, so a slot never written stays closed and blank.
    view.enabled = g.Turn != 0;
    if (view.enabled)
        view.text = IsNetSave(g) ? g.Description.mid(kNetMark.size(), 28) : g.Description.trimmed();
    return view;
}

QString DefaultSaveDescription(const QDateTime& now)
{
    // A sample game is named by its number, whatever the date or the network state.
    if (gSampleMode == -1)
        return QStringLiteral("Sample Game ") + QString::number(gSampleGameNo);
    const QString stamp = QLocale::system().toString(now.date(), QLocale::ShortFormat) + QStringLiteral("_") +
                          now.time().toString(QStringLiteral("HH:mm"));
    // The name follows the time with no separator. The host adds the opponent's name, the other
    // side the host's, so each player sees whom the game was against.
    if (gNetGame != kNetOffline)
        return QStringLiteral("NET ") + stamp + (gNetRole == kNetHost ? gOpponentName : gHostName);
    return stamp;
}

FrmSave::FrmSave() : Form(QStringLiteral("frmSave"), DialogOwner())
{
    MakeFixedDialog(this, QStringLiteral("Saved Games"), 3765, 5595);
    setFont(ArialFont(8.25));

    lblHelp = new QLabel(this);
    lblHelp->setObjectName(QStringLiteral("lblHelp"));
    lblHelp->setFont(ArialFont(8.25));
    lblHelp->setWordWrap(true);
    lblHelp->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    PlaceTw(lblHelp, 225, 45, 3480, 900);

    // One loop makes all eleven boxes: 1 to 10 take their tops from kSlotTops, box 11 has a place
    // of its own.
    for (int n = 1; n <= kPreviousTurnBox; ++n) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Text1_%1").arg(n));
        box->setFont(ArialFont(9.75));
        if (n == kPreviousTurnBox)
            PlaceTw(box, 270, 4350, 3200, 360);
        else
            PlaceTw(box, 255, kSlotTops[n - 1], 3200, 360);
        // Presses and releases on a box are seen through this filter; without it no slot could be
        // chosen.
        box->installEventFilter(this);
        Text1.Set(n, box);
    }
    Text1(1)->setToolTip(QStringLiteral("Type in a descriptive name if you want!"));
    Text1(kPreviousTurnBox)->setText(QStringLiteral("Previous Turn"));
    Text1(kPreviousTurnBox)->setToolTip(QStringLiteral("Click the box to the right to enable AutoSave"));
    Text1(kPreviousTurnBox)->hide();
    // Kept before any box is coloured: ShowColours builds each palette from this one and restores
    // it unchanged.
    normal_ = Text1(1)->palette();

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(ArialFont(8.25));
    Label1->setAlignment(Qt::AlignCenter);
    PlaceTw(Label1, 1095, 4830, 2355, 225);

    Command2 = new QPushButton(QStringLiteral("Cancel"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    PlaceTw(Command2, 1245, 5040, 1100, 396);
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    PlaceTw(cmdSave, 2400, 5040, 1100, 396);
    // Enter saves or restores, Esc cancels.
    SetDefaultButton(cmdSave);
    SetCancelButton(Command2);
    connect(Command2, &QPushButton::clicked, this, [this] { RunHandler([this] { Command2_Click(); }); });
    connect(cmdSave, &QPushButton::clicked, this, [this] { RunHandler([this] { cmdSave_Click(); }); });
}

void FrmSave::Form_Load()
{
    selected_ = 0;
    // With no turn played there is no previous turn to go back to. LoadForm opens and closes only
    // boxes 1 to 10, so this setting lasts.
    if (gTurn == 0)
        Text1(kPreviousTurnBox)->setEnabled(false);
    CentreOverMainWindow(this);
}

void FrmSave::LoadForm(int whichForm)
{
    if (whichForm == 0) {
        lblHelp->setText(QStringLiteral("Click on a slot below to save this game. The date is automatically filled "
                                        "in. You can backspace and give the game a descriptive name if you want or "
                                        "write over an old game."));
        for (int n = kFirstSaveSlot; n <= kLastSaveSlot; ++n) {
            Text1(n)->setEnabled(true);
            // The text is kept as well as shown, because Text1_Click puts it back in every slot
            // but the one clicked.
            gSlotDescriptions[n] = SaveSlotText(ReadSlot(n), n, ReadSlot(SavedRoundStartRecord(n)));
            Text1(n)->setText(gSlotDescriptions[n]);
        }
        // The caption also tells cmdSave_Click whether to add the online mark.
        cmdSave->setText(gNetGame != kNetOffline ? kNetSaveCaption : QStringLiteral("Save"));
        Text1(kPreviousTurnBox)->hide();
        return;
    }

    lblHelp->setText(QStringLiteral("\nClick on a slot below to restore a saved game."));
    // Every slot that holds no game is closed, those past the end of a short
    // file too, so an empty record can never be restored.
    for (int n = kFirstSaveSlot; n <= kLastSaveSlot; ++n) {
        const RestoreSlotView view = RestoreSlotText(ReadSlot(n), ReadSlot(SavedRoundStartRecord(n)));
        Text1(n)->setEnabled(view.enabled);
        Text1(n)->setText(view.text);
    }
    // A slot is chosen by clicking it: nothing is typed when restoring.
    for (int n = 1; n <= kPreviousTurnBox; ++n)
        Text1(n)->setReadOnly(true);
    // From here on RestoreMode is true, and clicks choose a game instead of starting a
    // description.
    cmdSave->setText(kRestoreCaption);
    Text1(kPreviousTurnBox)->setVisible(gNetGame == kNetOffline);
}

bool FrmSave::RestoreMode() const { return cmdSave->text() == kRestoreCaption; }

// Colours are taken in pairs, background and text from the same palette role, so the text stays
// readable under any system theme.
void FrmSave::ShowColours(int index, int colours)
{
    QLineEdit* box = Text1(index);
    if (colours == kNormalColours) {
        box->setPalette(normal_);
        return;
    }
    QPalette pal = normal_;
    const bool tip = colours == kToolTipColours;
    pal.setColor(QPalette::Base, normal_.color(tip ? QPalette::ToolTipBase : QPalette::Highlight));
    pal.setColor(QPalette::Text, normal_.color(tip ? QPalette::ToolTipText : QPalette::HighlightedText));
    box->setPalette(pal);
}

void FrmSave::Text1_MouseDown(int index)
{
    // The click that follows fills in the default; a box already chosen is
    // being edited and keeps what was typed.
    if (!RestoreMode() && gNetGame == kNetOffline && index != selected_)
        Text1(index)->clear();
}

void FrmSave::Text1_Click(int index)
{
    Label1->clear();
    // Must be worked out before selected_ changes below; it decides whether the text in the box is
    // the player's own typing.
    const bool chosenAlready = index == selected_;
    if (selected_ != 0)
        ShowColours(selected_, kNormalColours);
    if (!RestoreMode()) {
        // Typing left behind in another slot is undone here, so only the chosen slot differs from
        // what the file holds.
        for (int n = kFirstSaveSlot; n <= kLastSaveSlot; ++n)
            if (n != index)
                Text1(n)->setText(gSlotDescriptions[n]);
        ShowColours(index, kToolTipColours);
        // Only the first click on a slot fills in the default. A second click, say to move the
        // cursor, keeps the typed text.
        if (!chosenAlready)
            Text1(index)->setText(DefaultSaveDescription(QDateTime::currentDateTime()));
    } else {
        ShowColours(index, kHighlightColours);
        Text1(index)->setReadOnly(true);
    }
    selected_ = index;
    if (!RestoreMode())
        return;

    // Cleared on every click in restore mode, so that an online game chosen earlier leaves no flag
    // behind when an offline one is chosen next.
    gNetRestore = 0;
    if (!IsNetSave(ReadSlot(index)))
        return;
    // Offline, an online game is refused and the selection dropped, so Restore then asks for a
    // slot. With gDevMode at -1 the choice stands and gNetRestore stays 0.
    if (gDevMode != -1 && gNetGame == kNetOffline) {
        MsgBox(QStringLiteral("Saved Internet games can only be restored online from the Internet Menu."),
               vbInformation, QStringLiteral("Internet Game"));
        ShowColours(index, kNormalColours);
        selected_ = 0;
    } else if (gNetGame != kNetOffline) {
        gNetRestore = -1;
    }
}

void FrmSave::cmdSave_Click()
{
    // The dialog stays open until a slot is chosen; selected_ is 0 for none.
    if (selected_ == 0) {
        QApplication::beep();
        Label1->setText(QStringLiteral("Select a game slot!"));
        return;
    }
    QLineEdit* box = Text1(selected_);
    ShowColours(selected_, kNormalColours);
    // A blank description gets a name with the slot number, so a written slot never looks like an
    // unused one.
    if (box->text().trimmed().isEmpty())
        box->setText(QStringLiteral("saved game") + Str(selected_));
    gDialogCancelled = 0;
    gSaveSlot = selected_;
    gSaveDescription = box->text().trimmed();
    // The mark goes on after trimming, so it is at the very start, where IsNetSave looks for it.
    if (cmdSave->text() == kNetSaveCaption && gNetGame != kNetOffline)
        gSaveDescription = kNetMark + gSaveDescription;
    Unload();
}

void FrmSave::Command2_Click()
{
    // The question comes only when a slot was chosen for saving. Yes returns to the dialog and
    // saves nothing yet: the player still has to press Save.
    if (!RestoreMode() && selected_ != 0) {
        const int answer = MsgBox(QStringLiteral("Did you want to save this game?\r\nClick the Save button to save."),
                                  vbYesNo, QStringLiteral("Save game?"));
        if (answer == vbYes)
            return;
    }
    gDialogCancelled = -1;
    Unload();
}

void FrmSave::Form_QueryUnload(int& /*cancel*/, int unloadMode)
{
    // Closing from the window's own menu or close button passes neither button's handler, so the
    // cancel is recorded here.
    if (unloadMode == vbFormControlMenu)
        gDialogCancelled = -1;
}

int FrmSave::BoxIndex(QObject* watched) const
{
    for (const auto& [index, box] : Text1)
        if (box == watched)
            return index;
    // Boxes are numbered from 1, so 0 can mean that the object is none of them.
    return 0;
}

bool FrmSave::eventFilter(QObject* watched, QEvent* event)
{
    const int index = BoxIndex(watched);
    // A closed slot takes no clicks at all, which keeps empty and damaged games from being
    // restored.
    if (index == 0 || !Text1(index)->isEnabled())
        return Form::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Left button only. A release outside the box is no click, and the event goes on to the
        // box in any case, so the cursor and text selection still work.
        if (mouse->button() == Qt::LeftButton) {
            if (event->type() == QEvent::MouseButtonPress)
                RunHandler([this, index] { Text1_MouseDown(index); });
            else if (Text1(index)->rect().contains(mouse->position().toPoint()))
                RunHandler([this, index] { Text1_Click(index); });
        }
    }
    return Form::eventFilter(watched, event);
}

