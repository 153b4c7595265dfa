#pragma once
// The saved games: the player picks one of the ten slots of "backup.sav"
// (records 1-10) and types a description, to save the current game there or
// to restore the game saved there; in restore mode the previous turn is on
// offer too. The dialog itself writes and restores nothing: it leaves the slot
// in gSaveSlot, the description in gSaveDescription and a cancel in
// gDialogCancelled, and its caller does the work.
//
//     frmSave->LoadForm(0);   // 0 saves, any other value restores
//     frmSave->ShowModal();

#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "platform/ControlArray.h"
#include "platform/Form.h"

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>

// The module's shared variables, one group (see SharedGroup in game/modGlobals.h).
struct SaveShared {
    QString gSaveDescription;      // the description to store with a saved game
    int gNetRestore = 0;           // -1: the game chosen to restore online was saved online
    QString gSlotDescriptions[11]; // (1..10) what the slots show in save mode
};
inline SharedGroup<SaveShared> gSaveShared;
inline auto& gSaveDescription = gSaveShared.Values.gSaveDescription;
inline auto& gNetRestore = gSaveShared.Values.gNetRestore;
inline auto& gSlotDescriptions = gSaveShared.Values.gSlotDescriptions;

constexpr int kPreviousTurnBox = 11;  // the Previous Turn box, and the snapshot record it stands for

// Whether a slot is damaged: its record (g) or the record of its round's
// start (roundStart, which restoring it copies to the current round's start)
// fails the record check, so its game cannot be restored. The slot is
// offered for saving over, and never for restoring. A slot never written,
// and a round's start never written, pass.
bool IsDamagedSlot(const GameRecord& g, const GameRecord& roundStart = GameRecord{});

// What slot n shows in save mode, from its records: the description without
// the online mark, "game  n" for a slot never written, or "damaged game  n".
QString SaveSlotText(const GameRecord& g, int slot, const GameRecord& roundStart = GameRecord{});

// In restore mode only a slot holding a sound game can be chosen; it shows
// the description, or for a game saved online the 28 characters after the
// mark. A damaged slot shows "damaged game".
struct RestoreSlotView {
    bool enabled = false;
    QString text;
};
RestoreSlotView RestoreSlotText(const GameRecord& g, const GameRecord& roundStart = GameRecord{});
// Whether saved-game slot n of the open "backup.sav" is damaged (IsDamagedSlot).
bool IsDamagedSlot(int slot);

// True when the record was saved during an online game.
bool IsNetSave(const GameRecord& g);

// The description a slot takes when it is clicked in save mode: the sample
// game's name, else the date and time, online with "NET " before and the other
// player's name after.
QString DefaultSaveDescription(const QDateTime& now);

class FrmSave : public Form {
    Q_OBJECT
public:
    FrmSave();

    QLabel* lblHelp = nullptr;
    ControlArray<QLineEdit> Text1{QStringLiteral("Text1")};   // 1..10 the slots, 11 the previous turn
    QLabel* Label1 = nullptr;
    QPushButton* Command2 = nullptr;   // Cancel
    QPushButton* cmdSave = nullptr;    // "Save", "NET Save" or "Restore"

    void LoadForm(int whichForm);
    int SelectedBox() const { return selected_; }

    void Text1_MouseDown(int index);
    void Text1_Click(int index);
    void cmdSave_Click();
    void Command2_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool RestoreMode() const;
    int BoxIndex(QObject* watched) const;
    void ShowColours(int index, int colours);

    int selected_ = 0;
    QPalette normal_;
};

inline FormRef<FrmSave> frmSave;
