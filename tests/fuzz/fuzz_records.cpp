// Fuzz target of the record loaders and the restore path: each input is a
// game record (1276 bytes), a player record (154) and a round history (510),
// cut or padded with zeros. They are written into an installed user folder as
// the current player's records and a saved game, loaded as the program loads
// them (the player, the match standing, the round history), and the saved
// game is restored through the check every record passes; when it is taken,
// play goes on from it: the computer moves, and the human plays legal moves
// with the mouse (with an undo on the way) until the round ends or a few turns
// have passed. Boxes are answered at once.

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modComputer.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modPlay.h"
#include "game/modPlayer.h"
#include "game/modRecords.h"
#include "game/modRules.h"
#include "game/modUtil.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/NestedLoop.h"
#include "platform/RecordFile.h"
#include "platform/Sound.h"
#include "platform/Wait.h"

#include <QApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kPlayer = 1;
constexpr int kSavedGame = 5;
constexpr int kTurnsPlayed = 8;

QByteArray Part(const uint8_t* data, size_t size, size_t& offset, int length)
{
    QByteArray bytes(length, '\0');
    const size_t n = offset < size ? std::min(size - offset, static_cast<size_t>(length)) : 0;
    if (n != 0)
        std::memcpy(bytes.data(), data + offset, n);
    offset += static_cast<size_t>(length);
    return bytes;
}

[[noreturn]] void GiveUp(const char* why)
{
    std::fprintf(stderr, "fuzz_records: %s\n", why);
    std::abort();
}

// An installed user folder with one player, "Fuzz", who is the current player,
// and the program started on it.
void StartTheProgram()
{
    QProcess installer;
    installer.start(QStringLiteral(VERRANO_STAGE_DIR "/verrano-install"), {});
    if (!installer.waitForFinished(60000) || installer.exitCode() != 0)
        GiveUp("the installer failed");
    const QString players = GetAppDataFolder() + QStringLiteral("/Data/players.sav");
    RecordFile file;
    file.Open(players, PlayerRecord::kLength);
    PlayerRecord player = PlayerRecord::FromBytes(file.Get(kTemplateRecord));
    player.Name = QStringLiteral("Fuzz");
    file.Put(kPlayer, player.ToBytes());
    PlayerRecord app = PlayerRecord::FromBytes(file.Get(kAppRecord));
    app.Speed = kPlayer;
    file.Put(kAppRecord, app.ToBytes());
    file.Close();

    SetProgramFolder(QStringLiteral(VERRANO_STAGE_DIR));
    frmVorano.get();
    if (!frmVorano.IsLoaded() || gPlayerNo != kPlayer)
        GiveUp("the program did not start");
}

int HumanBox(int card)
{
    for (int s = 1; s <= 4; ++s)
        if (gHands[1][s] == card)
            return s;
    return 0;
}

// A legal move of the human made with the mouse, as a player makes it; the
// first time with an undo of the card played before it is played again.
void HumanMove(bool undoFirst)
{
    ComputerState st;
    ReadHandAndTable(st);
    const std::vector<ComputerMove> moves = FallbackMoves(st, 0);
    if (moves.empty())
        return;
    const ComputerMove& m = moves.front();
    const int box = HumanBox(st.SortedHand[m.Slot]);
    const auto play = [&] {
        if (m.kind != ComputerMove::Build) {
            HandBoxMouseDown(box, vbLeftButton);
            return;
        }
        for (int s = 1; s <= 4; ++s) {
            if (s != m.Slot && st.SortedHand[s] != 0 && CardValue(st.SortedHand[s]) == m.BuildValue) {
                HandBoxMouseDown(box, vbRightButton);
                HandBoxMouseDown(HumanBox(st.SortedHand[s]), vbRightButton);
                return;
            }
        }
    };
    play();
    if (undoFirst && gCenter[0][0] != 0) {
        UndoClick();
        play();
    }
    for (int t = 1; t <= 12; ++t)
        if (m.Piles[t] != 0)
            TablePileMouseDown(t, vbLeftButton);
    EndTurnClick();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of its own, removed when the run ends.
    static QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home.path() + "/share").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home.path() + "/config").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    // The application lives until the process ends: taking it down in the
    // exit handlers would come after Qt's own thread storage is gone.
    new QApplication(*argc, *argv);
    QApplication::setApplicationName(QStringLiteral("Verrano"));
    SetTimeScale(0);
    SetSoundOutputEnabled(false);
    DialogScript::Enable([](const ShownDialog&) {});
    StartTheProgram();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    size_t offset = 0;
    const QByteArray game = Part(data, size, offset, GameRecord::kLength);
    const QByteArray player = Part(data, size, offset, PlayerRecord::kLength);
    const QByteArray rounds = Part(data, size, offset, RoundsRecord::kLength);

    Channel(kPlayersChannel).Put(kPlayer, player);
    Channel(kRoundsChannel).Put(kPlayer, rounds);
    Channel(kBackupChannel).Put(40 + kPlayer, game);
    Channel(kBackupChannel).Put(kSavedGame, game);
    Channel(kBackupChannel).Put(SavedRoundStartRecord(kSavedGame), game);

    // The player is loaded as a player switch loads it, and the saved game
    // restored as the restore command restores it.
    gPlayerNo = kPlayer;
    RunHandler([] { LoadPlayer(kPlayer); });
    gMoveSteps = 1;   // the slides are not what is fuzzed here
    RunHandler([] { RestoreGame(kSavedGame, kBackupChannel, 0); });

    for (int turn = 0; turn < kTurnsPlayed && gRoundOver == 0 && gTurn == 1; ++turn)
        HumanMove(turn == 0);

    DialogScript::ClearLog();
    DialogScript::ClearAnswers();
    DeleteReleasedObjects();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
