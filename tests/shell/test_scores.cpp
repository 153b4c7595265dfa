// The scores window: the local tab's grids on a fixture "players.sav", each
// maintenance command's effect on the three record files, the settings and
// the shared player buffer; the Internet tab on fixture ".net" files, its
// maintenance and its refusals while online; and both tabs on screen.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "game/modRecords.h"
#include "online/modNET.h"
#include "online/modNETRecords.h"
#include "platform/Dialogs.h"
#include "platform/FlexGrid.h"
#include "platform/RecordFile.h"
#include "platform/Settings.h"
#include "platform/TabStrip.h"
#include "shell/frmScores.h"
#include "tests/shell/ShellFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTabBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The name is a bare pointer that Players copies into the record as Latin-1, so a name built at
// run time must outlive that call.
struct Player {
    const char* name;
    int games;
    int wins;
};

// Starts at row 1 to leave out the headers. Blank rows below the last entry are included, which is
// why callers cut the list with mid().
QStringList Column(const FlexGrid& grid, int col)
{
    QStringList texts;
    for (int r = 1; r < grid.Rows(); ++r)
        texts << grid.TextMatrix(r, col);
    return texts;
}

QStringList Row(const FlexGrid& grid, int row)
{
    QStringList texts;
    for (int c = 0; c < grid.Cols(); ++c)
        texts << grid.TextMatrix(row, c);
    return texts;
}

// An opponent's record: name, games, the local player's wins, and the saved
// match's rounds played, rounds won and points of each side.
NetOpponentRecord Opponent(const QString& name, int games, int wins, std::array<int, 6> match = {})
{
    NetOpponentRecord r;
    r.Name = name;
    r.Finished = -1;
    // Stats[0] holds the totals as the local player sees them: A games and B wins. The Internet
    // tab turns them round for the opponent's row.
    r.Stats[0].A = games;
    r.Stats[0].B = wins;
    r.Stats[0].D = 21;
    r.Stats[0].When = 46000.0;   // 9 December 2025
    // Stats[1] is the local player's side of the match and Stats[2] the opponent's. With {3, 2,
    // 17, 1, 12} both have played 3 rounds, the player has won 2 with 17 points and the opponent 1
    // with 12.
    for (int p = 1; p <= 2; ++p) {
        r.Stats[p].A = match[0];
        r.Stats[p].B = match[p == 1 ? 1 : 3];
        r.Stats[p].C = match[p == 1 ? 2 : 4];
    }
    return r;
}

} // namespace

class ScoresTest : public ShellTest {
protected:
    // The window goes first, while the data it shows is still there. The list of opponents is
    // global and outlives a test, so it is put back to a single blank entry, the unused index 0,
    // before the base class cleans up.
    void TearDown() override
    {
        frmScores.Unload();
        CloseChannel(kNetChannel);
        gNetFileOpen = 0;
        gNetOpponentCount = 0;
        gNetOpponents.assign(1, QString());
        ShellTest::TearDown();
    }

    // Players 1.. of "players.sav" with their statistics, the current one
    // numbered current; each has a game in "backup.sav" (record 40 + n, its
    // number as the game points), a round history (its number as round 1 of
    // player 1), a sample-game setting and an online file.
    void Players(const std::vector<Player>& players, int current)
    {
        RecordFile file;
        file.Open(DataPath() + QStringLiteral("players.sav"), PlayerRecord::kLength);
        // Each player begins as a copy of the template record, so fields not set here keep the
        // values of a new player. The template must therefore be in the file already.
        const PlayerRecord tmpl = PlayerRecord::FromBytes(file.Get(kTemplateRecord));
        for (size_t i = 0; i < players.size(); ++i) {
            const int n = static_cast<int>(i) + 1;
            PlayerRecord r = tmpl;
            r.Name = QString::fromLatin1(players[i].name);
            r.Stats[0].A = players[i].games;
            r.Stats[0].B = players[i].wins;
            file.Put(n, r.ToBytes());
            GameRecord g;
            // The number is built into the game (101, 102 and so on) and into the round history,
            // so after a deletion a test can tell whose record has ended up in which place.
            g.GamePoints = 100 + n;
            PutRecord("backup.sav", 40 + n, g.ToBytes());
            RoundsRecord rr;
            rr.Scores[1][1] = n;
            PutRecord("rounds.sav", n, rr.ToBytes());
            SaveSetting("Brindlow", "Verrano-Options", r.Name, QString::number(n));
            WriteFile(UserPath() + QStringLiteral("Net/") + r.Name + QStringLiteral(".net"), Opponent("Zed", 1, 1).ToBytes());
        }
        // The application's own record keeps the number of the current player in its Speed field.
        // That is how StartProgram comes to load the player asked for.
        PlayerRecord app = PlayerRecord::FromBytes(file.Get(kAppRecord));
        app.Speed = current;
        file.Put(kAppRecord, app.ToBytes());
    }

    // These helpers read the files afresh instead of the program's buffers, so they show what a
    // command has really written.
    PlayerRecord OnDisk(int n) const { return PlayerRecord::FromBytes(GetRecord("players.sav", n, PlayerRecord::kLength)); }
    int GameOf(int n) const { return GameRecord::FromBytes(GetRecord("backup.sav", 40 + n, GameRecord::kLength)).GamePoints; }
    int RoundsOf(int n) const { return RoundsRecord::FromBytes(GetRecord("rounds.sav", n, RoundsRecord::kLength)).Scores[1][1]; }
    // A missing setting reads as "none", which no player made by Players has as a value.
    QString Setting(const QString& name) const { return GetSetting("Brindlow", "Verrano-Options", name, "none"); }
    bool HasNetFile(const QString& name) const { return QFileInfo::exists(UserPath() + "Net/" + name + ".net"); }

    // The maintenance commands go through several players' records, while the rest of the program
    // expects gPlayerRecord to hold the current one. Comparing all bytes with the disk catches a
    // buffer left on another player, or one not yet written.
    void ExpectBufferIsCurrentPlayer()
    {
        EXPECT_EQ(gPlayerRecord.ToBytes(), OnDisk(gPlayerNo).ToBytes()) << "the player buffer after the command";
    }

    // A click on a cell of a grid, as the user makes it.
    static void ClickCell(FlexGrid* grid, int row, int col)
    {
        // Setting the current cell does not send cellClicked, so the signal is emitted by hand.
        // Both are needed: the position as well as the signal the window listens to.
        grid->setCurrentCell(row, col);
        emit grid->cellClicked(row, col);
    }

    // Answers the question of a maintenance command Yes (or No) and clicks the button.
    static void Command(QPushButton* button, int answer = vbYes)
    {
        // The answer is queued first, because click() runs the command to its end, question
        // included.
        DialogScript::AnswerButton(answer);
        button->click();
    }

    // Replaces the file that Players wrote. Records lie one after another without a header, so the
    // order of the list gives the record numbers from 1.
    void WriteNetFile(const QString& player, const std::vector<NetOpponentRecord>& records)
    {
        QByteArray bytes;
        for (const auto& r : records)
            bytes += r.ToBytes();
        WriteFile(UserPath() + "Net/" + player + ".net", bytes);
    }
    QString NetOpponentNameOnDisk(const QString& player, int n) const
    {
        QFile f(UserPath() + "Net/" + player + ".net");
        if (!f.open(QIODevice::ReadOnly) || !f.seek((n - 1) * 120))
            return QStringLiteral("<none>");
        return NetOpponentRecord::FromBytes(f.read(120)).Name.trimmed();
    }
};

TEST_F(ScoresTest, TheLocalTabListsEveryPlayerAndTheGameInProgress)
{
    Players({{"Ann", 10, 7}, {"Ben", 5, 1}, {"Cy", 0, 0}}, 1);
    StartProgram();
    // The window reads these when it is loaded, which the first *frmScores does, so they are set
    // before it.
    gGamePoints = 21;
    gRoundsPlayed = 3;
    gRoundHistory[1][0] = 2;
    gRoundHistory[2][0] = 1;
    gGameScore[1] = 17;
    gGameScore[2] = 9;
    FrmScores& f = *frmScores;

    EXPECT_EQ(f.windowTitle(), QStringLiteral("Scores"));
    EXPECT_EQ(f.y(), 0);
    EXPECT_TRUE(f.SSTab1->Bar()->tabText(0).isEmpty());
    EXPECT_FALSE(f.SSTab1->Bar()->tabIcon(1).isNull());
    EXPECT_EQ(Row(*f.GridScores, 0),
              (QStringList{"Player Name           ", "Games Played ", " Wins  ", " Losses "}));
    // Losses are not stored but worked out as games less wins: 10 - 7 = 3.
    EXPECT_EQ(Row(*f.GridScores, 1), (QStringList{"Ann", "10", "7", "3"}));
    EXPECT_EQ(Row(*f.GridScores, 2), (QStringList{"Ben", "5", "1", "4"}));
    EXPECT_EQ(Row(*f.GridScores, 3), (QStringList{"Cy", "0", "0", "0"}));
    EXPECT_EQ(Row(*f.GridScores, 4), (QStringList{"", "", "", ""}));
    EXPECT_EQ(f.GridScores->RowHeight(0), 600);

    EXPECT_EQ(f.lblMatchPoints->text(), QStringLiteral("Win Game Points Set:  21"));
    // Rounds played are the same for both sides. Rounds won come from index 0 of gRoundHistory and
    // the points from gGameScore. The name keeps its padding to 20 characters here, unlike in the
    // players' grid.
    EXPECT_EQ(Row(*f.GridMatch, 1), (QStringList{"Ann                 ", "3", "2", "17"}));
    EXPECT_EQ(Row(*f.GridMatch, 2), (QStringList{"Verrano ", "3", "1", "9"}));
    ExpectBufferIsCurrentPlayer();
}

// A damaged player's record shows as the Internet tab shows a damaged
// opponent's: "damaged record", without figures; it can be deleted. A
// player's figures that no player can have are not shown either.
TEST_F(ScoresTest, TheLocalTabShowsADamagedRecordWithoutItsFigures)
{
    const std::string fill(20, '\xFF');   // a name of the bytes a damaged file is filled with
    Players({{"Ann", 10, 7}, {"Bo\tb", 4, 1}, {fill.c_str(), 6, 2}, {"Cy", 5, 2}}, 1);
    DialogScript::AnswerButton(vbOK);   // the start tells of the damaged records
    StartProgram();
    // The one answer has been used up: the start told of both damaged records in a single message.
    ASSERT_EQ(DialogScript::Pending(), 0);
    // Cy's figures as no player can have them, written while the game runs.
    PlayerRecord cy = OnDisk(4);
    // 9 wins in 3 games would make -6 losses. The name is sound, so the row keeps it and leaves
    // just the figures out.
    cy.Stats[0].A = 3;
    cy.Stats[0].B = 9;
    PutRecord("players.sav", 4, cy.ToBytes());
    FrmScores& f = *frmScores;
    EXPECT_EQ(Row(*f.GridScores, 1), (QStringList{"Ann", "10", "7", "3"}));
    EXPECT_EQ(Row(*f.GridScores, 2), (QStringList{"damaged record", "", "", ""}));
    EXPECT_EQ(Row(*f.GridScores, 3), (QStringList{"damaged record", "", "", ""}));
    EXPECT_EQ(Row(*f.GridScores, 4), (QStringList{"Cy", "", "", ""}));
    ExpectBufferIsCurrentPlayer();

    // The first damaged record is deleted; the players after it move up.
    ClickCell(f.GridScores, 2, 0);
    Command(f.Maintenance[0]);
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Player removed!"));
    // Of the two damaged records one is left, moved up to row 2, and Cy has gone from record 4 to
    // 3.
    EXPECT_EQ(Column(*f.GridScores, 0).mid(0, 4), (QStringList{"Ann", "damaged record", "Cy", ""}));
    EXPECT_EQ(TrimmedName(OnDisk(3)), QStringLiteral("Cy"));
    ExpectBufferIsCurrentPlayer();
}

TEST_F(ScoresTest, ClearingAndDeletingNeedAPlayersNameSelected)
{
    Players({{"Ann", 10, 7}, {"Ben", 5, 1}}, 1);
    StartProgram();
    FrmScores& f = *frmScores;
    // A click outside the name column does not select a player, even though the row holds one.
    ClickCell(f.GridScores, 2, 2);   // Ben's wins
    // The buttons by index: 0 deletes the selected player, 1 deletes all, 2 clears the selected
    // player's scores and 3 clears all scores. 0 and 2 are the ones that need a selection.
    for (int i : {0, 2}) {
        // Emptied on each pass, so that the prompt found next belongs to this button.
        f.Label1->clear();
        f.Maintenance[i]->click();
        EXPECT_EQ(f.Label1->text(), QStringLiteral("Select a player"));
    }
    EXPECT_EQ(OnDisk(2).Stats[0].A, 5);
    EXPECT_TRUE(DialogScript::Log().empty());

    // No to the question changes nothing.
    ClickCell(f.GridScores, 2, 0);
    Command(f.Maintenance[0], vbNo);
    EXPECT_EQ(DialogScript::Log().back().prompt, QStringLiteral("Are you sure you want to Delete Player?"));
    EXPECT_EQ(DialogScript::Log().back().title, QStringLiteral("DELETE"));
    EXPECT_EQ(TrimmedName(OnDisk(2)), QStringLiteral("Ben"));
}

TEST_F(ScoresTest, ClearPlayerScoresResetsOnlyThatPlayer)
{
    Players({{"Ann", 10, 7}, {"Ben", 5, 1}}, 1);
    StartProgram();
    // Cleared statistics take over the points set for the current game in D, so a value is chosen
    // here that can be recognised afterwards.
    gGamePoints = 31;
    FrmScores& f = *frmScores;
    ClickCell(f.GridScores, 2, 0);
    Command(f.Maintenance[2]);
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Scores removed!"));
    const PlayerStats s = OnDisk(2).Stats[0];
    EXPECT_EQ(s.A, 0);
    EXPECT_EQ(s.B, 0);
    EXPECT_EQ(s.D, 31);
    EXPECT_EQ(TrimmedName(OnDisk(2)), QStringLiteral("Ben"));
    EXPECT_EQ(OnDisk(1).Stats[0].A, 10);
    EXPECT_EQ(Row(*f.GridScores, 2), (QStringList{"Ben", "0", "0", "0"}));
    // The command drops the selection, so a second click on a button asks for a player again
    // instead of acting on the same row.
    EXPECT_EQ(f.SelectedRow(), 0);
    ExpectBufferIsCurrentPlayer();
}

TEST_F(ScoresTest, TheCurrentPlayerCannotBeDeletedOnlyCleared)
{
    Players({{"Ann", 10, 7}, {"Ben", 5, 1}}, 1);
    StartProgram();
    FrmScores& f = *frmScores;
    ClickCell(f.GridScores, 1, 0);
    // The Delete button on the current player's row ends as a clearing: the message is the one for
    // scores, and the name and number stay. The program is thus not left without a player.
    Command(f.Maintenance[0]);
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Scores removed!"));
    EXPECT_EQ(TrimmedName(OnDisk(1)), QStringLiteral("Ann"));
    EXPECT_EQ(OnDisk(1).Stats[0].A, 0);
    EXPECT_EQ(gPlayerNo, 1);
    ExpectBufferIsCurrentPlayer();
}

TEST_F(ScoresTest, DeletingAPlayerMovesTheLaterPlayersWithTheirGamesAndHistories)
{
    Players({{"Ann", 1, 1}, {"Ben", 2, 1}, {"Cy", 3, 1}, {"Dee", 4, 1}, {"Eve", 5, 1}}, 5);
    StartProgram();
    ASSERT_EQ(gPlayerNo, 5);
    FrmScores& f = *frmScores;
    // Cy is player 3 and the current player is 5, so the deletion has to move both the later
    // records and the number of the current player.
    ClickCell(f.GridScores, 3, 0);
    Command(f.Maintenance[0]);
    EXPECT_EQ(f.Label1->text(), QStringLiteral("Player removed!"));

    const QString names[] = {"Ann", "Ben", "Dee", "Eve", "", "", "", "", "", ""};
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(TrimmedName(OnDisk(n)), names[n - 1]) << n;
    EXPECT_EQ(OnDisk(3).Stats[0].A, 4);   // Dee's statistics came with her
    // Eve moves from record 5 to 4, and gPlayerNo must follow her, or the program would go on with
    // a blank record.
    EXPECT_EQ(gPlayerNo, 4);
    EXPECT_EQ(gPlayerName, QStringLiteral("Eve"));
    // Each player's game and round history moved with the player; the freed ones are blank.
    const int games[] = {101, 102, 104, 105, 0};
    // After the deletion place 3 holds Dee's 4 and place 4 Eve's 5. The freed place 5 reads 0 and
    // does not keep a second copy of Eve's history.
    const int rounds[] = {1, 2, 4, 5, 0};
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(GameOf(n), games[n - 1]) << n;
        EXPECT_EQ(RoundsOf(n), rounds[n - 1]) << n;
    }
    EXPECT_EQ(GameOf(10), 0);
    EXPECT_EQ(Setting("Cy"), QStringLiteral("none"));
    // Settings and online files go by the player's name and not by number, so Dee's stay as they
    // were: the value is still the 4 she was given, though she is now player 3.
    EXPECT_EQ(Setting("Dee"), QStringLiteral("4"));
    EXPECT_FALSE(HasNetFile("Cy"));
    EXPECT_TRUE(HasNetFile("Dee"));
    EXPECT_EQ(Column(*f.GridScores, 0).mid(0, 5), (QStringList{"Ann", "Ben", "Dee", "Eve", ""}));
    ExpectBufferIsCurrentPlayer();
}

TEST_F(ScoresTest, DeletingAllPlayersKeepsTheCurrentOneAsTheFirst)
{
    Players({{"Ann", 1, 1}, {"Ben", 2, 1}, {"Cy", 3, 1}, {"Dee", 4, 2}, {"Eve", 5, 1}}, 4);
    StartProgram();
    FrmScores& f = *frmScores;
    Command(f.Maintenance[1]);
    EXPECT_EQ(DialogScript::Log().back().prompt, QStringLiteral("Are you sure you want to Delete ALL Players?"));
    EXPECT_EQ(f.Label1->text(), QStringLiteral("All is forgotten."));
    EXPECT_EQ(gPlayerNo, 1);
    // Dee moves from record 4 to 1. Her statistics are cleared on the way, but her game (104) and
    // round history (4) come with her.
    EXPECT_EQ(TrimmedName(OnDisk(1)), QStringLiteral("Dee"));
    EXPECT_EQ(OnDisk(1).Stats[0].A, 0);
    for (int n = 2; n <= 10; ++n)
        EXPECT_EQ(TrimmedName(OnDisk(n)), QString()) << n;
    EXPECT_EQ(GameOf(1), 104);
    EXPECT_EQ(RoundsOf(1), 4);
    // Record 4 is included: Dee's game must be moved out of it, not copied.
    for (int n = 2; n <= 5; ++n) {
        EXPECT_EQ(GameOf(n), 0) << n;
        EXPECT_EQ(RoundsOf(n), 0) << n;
    }
    for (const char* gone : {"Ann", "Ben", "Cy", "Eve"}) {
        EXPECT_EQ(Setting(gone), QStringLiteral("none")) << gone;
        EXPECT_FALSE(HasNetFile(gone)) << gone;
    }
    EXPECT_EQ(Setting("Dee"), QStringLiteral("4"));
    EXPECT_TRUE(HasNetFile("Dee"));
    EXPECT_EQ(Column(*f.GridScores, 0).mid(0, 2), (QStringList{"Dee", ""}));
    ExpectBufferIsCurrentPlayer();
}

TEST_F(ScoresTest, ClearingAllScoresResetsEveryPlayerAndTheTemplate)
{
    Players({{"Ann", 10, 7}, {"Ben", 5, 1}}, 2);
    RecordFile file;
    file.Open(DataPath() + QStringLiteral("players.sav"), PlayerRecord::kLength);
    PlayerRecord tmpl = PlayerRecord::FromBytes(file.Get(kTemplateRecord));
    // Figures in the template would be handed to every new player. It is given 9 games here so
    // that the reset can be seen.
    tmpl.Stats[0].A = 9;
    file.Put(kTemplateRecord, tmpl.ToBytes());
    // Closed before the program starts, which opens the same file for itself.
    file.Close();
    StartProgram();
    gGamePoints = 25;
    Command(frmScores->Maintenance[3]);
    for (int n : {1, 2, kTemplateRecord}) {
        EXPECT_EQ(OnDisk(n).Stats[0].A, 0) << n;
        EXPECT_EQ(OnDisk(n).Stats[0].D, 25) << n;
    }
    EXPECT_EQ(TrimmedName(OnDisk(1)), QStringLiteral("Ann"));
    EXPECT_EQ(Row(*frmScores->GridScores, 1), (QStringList{"Ann", "0", "0", "0"}));
    ExpectBufferIsCurrentPlayer();
}

TEST_F(ScoresTest, ANewPlayerOfADeletedPlayersNameStartsClean)
{
    Players({{"Ann", 1, 1}, {"Ben", 2, 1}}, 1);
    // What a new Ben could inherit lies in two kinds of places: the online file under his name,
    // and the game and round history under number 2. All of them must be gone.
    WriteNetFile("Ben", {Opponent("Zed", 40, 30)});
    StartProgram();
    ClickCell(frmScores->GridScores, 2, 0);
    Command(frmScores->Maintenance[0]);
    EXPECT_FALSE(HasNetFile("Ben"));
    EXPECT_EQ(GameOf(2), 0);
    EXPECT_EQ(RoundsOf(2), 0);
}

// ---- The Internet tab ---------------------------------------------------------------

TEST_F(ScoresTest, TheInternetTabShowsTotalsOpponentsAndTheChosenMatch)
{
    Players({{"Ann", 0, 0}}, 1);
    WriteNetFile("Ann", {Opponent("Bob", 10, 7, {3, 2, 17, 1, 12}), Opponent("Carol", 4, 1), Opponent("Dave", 2, 2)});
    StartProgram();
    EXPECT_EQ(gNetFileOpen, -1);   // loading Ann opened her opponents
    EXPECT_EQ(gNetOpponentCount, 3);
    FrmScores& f = *frmScores;
    // Just the header and one row: the Internet grids are filled when their tab is selected, not
    // when the window loads.
    EXPECT_EQ(f.GridNetScores->Rows(), 2);
    // Select counts the tabs from 1, so 2 is the Internet tab, while the Bar() of the same control
    // counts from 0.
    f.SSTab1->Select(2);
    EXPECT_TRUE(f.Tab1->isVisibleTo(&f));
    EXPECT_FALSE(f.Tab0->isVisibleTo(&f));

    EXPECT_EQ(f.lblNetName->text(), QStringLiteral("Internet scores for Ann"));
    EXPECT_EQ(f.GridNetScores->Rows(), 5);   // three opponents below the player's totals
    // The totals add up all opponents from the player's side: 10 + 4 + 2 = 16 games, 7 + 1 + 2 =
    // 10 wins and 6 losses.
    EXPECT_EQ(Row(*f.GridNetScores, 1), (QStringList{"Ann", "16", "10", "6"}));
    // An opponent's row is seen from the opponent's side: the 7 games Ann won are Bob's losses,
    // and the other 3 his wins.
    EXPECT_EQ(Row(*f.GridNetScores, 2), (QStringList{"Bob", "10", "3", "7"}));
    EXPECT_EQ(Row(*f.GridNetScores, 3), (QStringList{"Carol", "4", "3", "1"}));
    EXPECT_EQ(Row(*f.GridNetScores, 4), (QStringList{"Dave", "2", "0", "2"}));
    ASSERT_EQ(f.cboNetPlayers->count(), 3);
    EXPECT_EQ(f.cboNetPlayers->currentIndex(), 0);

    EXPECT_EQ(Row(*f.GridNetMatch, 0),
              (QStringList{"Name           ", "Rounds Played ", " Rounds Won  ", "  Points     ", " Date        "}));
    const QStringList bob = Row(*f.GridNetMatch, 2);
    EXPECT_EQ(Row(*f.GridNetMatch, 1).mid(0, 4), (QStringList{"Ann", "3", "2", "17"}));
    EXPECT_EQ(bob.mid(0, 4), (QStringList{"Bob                 ", "3", "1", "12"}));
    EXPECT_FALSE(bob[4].isEmpty());
    EXPECT_EQ(f.GridNetMatch->CellBackColor(2, 4), 0xC0FFFF);

    f.cboNetPlayers->setCurrentIndex(2);
    // In Qt, setCurrentIndex does not emit activated, which is kept for a choice made by the user,
    // so the test emits it.
    emit f.cboNetPlayers->activated(2);
    EXPECT_EQ(f.GridNetMatch->TextMatrix(2, 0).trimmed(), QStringLiteral("Dave"));
}

TEST_F(ScoresTest, WithoutAnOpponentFileTheTabSaysSoAndItsCommandsAreOff)
{
    Players({{"Ann", 0, 0}}, 1);
    // Players writes an online file for everyone, so it is taken away before the start to get a
    // player without one.
    QFile::remove(UserPath() + "Net/Ann.net");
    StartProgram();
    EXPECT_EQ(gNetFileOpen, 0);
    FrmScores& f = *frmScores;
    f.SSTab1->Select(2);
    EXPECT_EQ(f.lblNetName->text(), QStringLiteral("No Internet games played by Ann"));
    EXPECT_FALSE(f.NetMaintain[0]->isEnabled());
}

TEST_F(ScoresTest, DeletingAnOpponentMovesTheLaterOnesUp)
{
    Players({{"Ann", 0, 0}}, 1);
    WriteNetFile("Ann", {Opponent("Bob", 1, 1), Opponent("Carol", 2, 1), Opponent("Dave", 3, 1), Opponent("Erin", 4, 1)});
    StartProgram();
    FrmScores& f = *frmScores;
    f.SSTab1->Select(2);
    ClickCell(f.GridNetScores, 3, 0);   // Carol, record 2
    // Row 1 holds the player's totals, so the opponent of record n stands in row n + 1.
    // SelectedRow gives the record number: 2 for the click on row 3.
    EXPECT_EQ(f.SelectedRow(), 2);
    Command(f.NetMaintain[0]);
    EXPECT_EQ(DialogScript::Log().back().prompt, QStringLiteral("Are you sure you want to Delete Player? (Carol)"));
    EXPECT_EQ(NetOpponentNameOnDisk("Ann", 1), QStringLiteral("Bob"));
    EXPECT_EQ(NetOpponentNameOnDisk("Ann", 2), QStringLiteral("Dave"));
    EXPECT_EQ(NetOpponentNameOnDisk("Ann", 3), QStringLiteral("Erin"));
    // Four records became three, and the last place is blanked so that Erin is not found twice.
    EXPECT_EQ(NetOpponentNameOnDisk("Ann", 4), QString());
    EXPECT_EQ(f.cboNetPlayers->count(), 3);
    EXPECT_EQ(f.cboNetPlayers->currentIndex(), 0);
    EXPECT_EQ(Column(*f.GridNetScores, 0).mid(0, 4), (QStringList{"Ann", "Bob", "Dave", "Erin"}));
    // Carol's figures have left the totals: 1 + 3 + 4 = 8 games with 3 wins.
    EXPECT_EQ(Row(*f.GridNetScores, 1), (QStringList{"Ann", "8", "3", "5"}));
}

// An opponent's record that fails the check (a damaged file) keeps its row,
// so that it can be deleted, but shows no figures and adds none to the
// totals; the tab says so once while the window is open.
TEST_F(ScoresTest, ADamagedOpponentsRecordShowsNoFiguresAndIsToldOnce)
{
    Players({{"Ann", 0, 0}}, 1);
    // Two kinds of damage: record 2 has no readable name, and record 4 has a good name but 9 wins
    // in 3 games. Sound records stand before and after the first, so a damaged one must not end
    // the list.
    WriteFile(UserPath() + "Net/Ann.net", Opponent("Bob", 10, 7, {3, 2, 17, 1, 12}).ToBytes() +
                                              QByteArray(120, '\xFF') + Opponent("Carol", 4, 1).ToBytes() +
                                              Opponent("Dave", 3, 9).ToBytes());   // more wins than games
    StartProgram();
    FrmScores& f = *frmScores;
    DialogScript::ClearLog();
    DialogScript::AnswerButton(vbOK);
    f.SSTab1->Select(2);
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt,
              QStringLiteral("2 opponents' records in the Internet scores of Ann are damaged: the first holds no valid "
                             "name.\r\n\r\nTheir rows read \"damaged record\": their scores are not shown and not "
                             "counted in the totals. Delete Player removes them."));
    EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Net Scores"));

    const QStringList damaged = {"damaged record", "", "", ""};
    // 10 + 4 = 14 games and 7 + 1 = 8 wins. Dave's figures would have made it 17 games and 17
    // wins.
    EXPECT_EQ(Row(*f.GridNetScores, 1), (QStringList{"Ann", "14", "8", "6"})) << "Bob's and Carol's games alone";
    EXPECT_EQ(Row(*f.GridNetScores, 2), (QStringList{"Bob", "10", "3", "7"}));
    EXPECT_EQ(Row(*f.GridNetScores, 3), damaged);
    EXPECT_EQ(Row(*f.GridNetScores, 4), (QStringList{"Carol", "4", "3", "1"}));
    EXPECT_EQ(Row(*f.GridNetScores, 5), damaged);
    ASSERT_EQ(f.cboNetPlayers->count(), 4);
    // The list has an entry for a damaged record too, so its positions still match the record
    // numbers: position 1 is record 2.
    EXPECT_EQ(f.cboNetPlayers->itemText(1), QStringLiteral("damaged record"));
    EXPECT_EQ(f.cboNetPlayers->itemText(2), QStringLiteral("Carol"));
    EXPECT_EQ(f.cboNetPlayers->itemText(3), QStringLiteral("damaged record"));
    f.cboNetPlayers->setCurrentIndex(3);
    emit f.cboNetPlayers->activated(3);
    // Both sides of a match are stored in the opponent's record, so when that is damaged the
    // player's own figures are left out as well.
    EXPECT_EQ(Row(*f.GridNetMatch, 1), (QStringList{"Ann", "", "", "", ""}));
    EXPECT_EQ(Row(*f.GridNetMatch, 2), (QStringList{"damaged record", "", "", "", ""}));

    // Back and forth between the tabs: said once.
    f.SSTab1->Select(1);
    f.SSTab1->Select(2);
    EXPECT_EQ(DialogScript::Log().size(), 1u);

    // The damaged record between Bob and Carol is deleted.
    ClickCell(f.GridNetScores, 3, 0);
    EXPECT_EQ(f.SelectedRow(), 2);
    Command(f.NetMaintain[0]);
    EXPECT_EQ(DialogScript::Log().back().prompt,
              QStringLiteral("Are you sure you want to Delete Player? (damaged record)"));
    EXPECT_EQ(NetOpponentNameOnDisk("Ann", 1), QStringLiteral("Bob"));
    EXPECT_EQ(NetOpponentNameOnDisk("Ann", 2), QStringLiteral("Carol"));
    // The name in this record can still be read from the disk, though the tab shows the row as
    // damaged because of its figures.
    EXPECT_EQ(NetOpponentNameOnDisk("Ann", 3), QStringLiteral("Dave"));
    EXPECT_EQ(Column(*f.GridNetScores, 0).mid(0, 4), (QStringList{"Ann", "Bob", "Carol", "damaged record"}));
    // The totals are as before, since the deleted record was not counted in them.
    EXPECT_EQ(Row(*f.GridNetScores, 1), (QStringList{"Ann", "14", "8", "6"}));
    // The earlier warning and the question make 2. One damaged record is left and the grids were
    // filled again, but the warning is not repeated.
    EXPECT_EQ(DialogScript::Log().size(), 2u) << "only the question";
}

TEST_F(ScoresTest, ClearingOpponentsKeepsTheirNames)
{
    Players({{"Ann", 0, 0}}, 1);
    WriteNetFile("Ann", {Opponent("Bob", 10, 7, {3, 2, 17, 1, 12}), Opponent("Carol", 4, 1)});
    StartProgram();
    FrmScores& f = *frmScores;
    f.SSTab1->Select(2);
    ClickCell(f.GridNetScores, 2, 0);
    // NetMaintain has the same order as the local buttons: 0 delete, 1 delete all, 2 clear, 3
    // clear all.
    Command(f.NetMaintain[2]);
    EXPECT_EQ(Row(*f.GridNetScores, 2), (QStringList{"Bob", "0", "0", "0"}));
    EXPECT_EQ(Row(*f.GridNetScores, 3), (QStringList{"Carol", "4", "3", "1"}));
    Command(f.NetMaintain[3]);
    EXPECT_EQ(Row(*f.GridNetScores, 1), (QStringList{"Ann", "0", "0", "0"}));
    // Carol was not selected and kept her figures after the first command. Now hers are cleared as
    // well, while her record stays in its place.
    EXPECT_EQ(Row(*f.GridNetScores, 3), (QStringList{"Carol", "0", "0", "0"}));
    EXPECT_EQ(NetOpponentNameOnDisk("Ann", 2), QStringLiteral("Carol"));
}

TEST_F(ScoresTest, OwnRowAndOnlineDeletionsAreRefusedButClearingGoesOnOnline)
{
    Players({{"Ann", 0, 0}}, 1);
    WriteNetFile("Ann", {Opponent("Bob", 10, 7), Opponent("Carol", 4, 1)});
    StartProgram();
    FrmScores& f = *frmScores;
    f.SSTab1->Select(2);
    ClickCell(f.GridNetScores, 1, 0);   // the player's own totals
    // This is a notice with OK and not a Yes/No question, so the test queues the answer itself
    // instead of using Command.
    DialogScript::AnswerButton(vbOK);
    f.NetMaintain[2]->click();
    EXPECT_EQ(DialogScript::Log().back().title, QStringLiteral("Net Scores"));
    EXPECT_EQ(DialogScript::Log().back().prompt,
              QStringLiteral("You can't delete or clear your own scores, only your opponents' scores."));

    // Set while the window is open: the button looks at the state at the moment it is clicked, not
    // when the window was loaded.
    gNetGame = kNetJoined;
    DialogScript::AnswerButton(vbOK);
    f.NetMaintain[1]->click();
    EXPECT_EQ(DialogScript::Log().back().title, QStringLiteral("Online Game"));
    EXPECT_EQ(DialogScript::Log().back().prompt,
              QStringLiteral("You can't delete players while playing online.\r\nYou can clear scores now if you would "
                             "like, but to delete a player, return here after you have ended your online game."));
    // The refusal came before anything was deleted. Clearing, tried next, is allowed online
    // because it keeps the records and their numbers.
    EXPECT_TRUE(HasNetFile("Ann"));

    Command(f.NetMaintain[3]);
    EXPECT_EQ(Row(*f.GridNetScores, 2), (QStringList{"Bob", "0", "0", "0"}));
    gNetGame = kNetOffline;
}

TEST_F(ScoresTest, DeletingAllOpponentsRemovesTheFileAndEmptiesTheTab)
{
    Players({{"Ann", 0, 0}}, 1);
    WriteNetFile("Ann", {Opponent("Bob", 10, 7)});
    StartProgram();
    FrmScores& f = *frmScores;
    f.SSTab1->Select(2);
    Command(f.NetMaintain[1]);
    EXPECT_FALSE(HasNetFile("Ann"));
    EXPECT_EQ(gNetFileOpen, 0);
    EXPECT_EQ(gNetOpponentCount, 0);
    EXPECT_EQ(f.cboNetPlayers->count(), 0);
    // The row is still there but blank: the grid must not go on showing Bob after his file has
    // been removed.
    EXPECT_EQ(Row(*f.GridNetScores, 2), (QStringList{"", "", "", ""}));
    EXPECT_EQ(Row(*f.GridNetMatch, 2), (QStringList{"", "", "", "", ""}));
}

TEST_F(ScoresTest, WithNoOpponentLeftTheMatchGridIsEmpty)
{
    Players({{"Ann", 0, 0}}, 1);
    WriteNetFile("Ann", {Opponent("Bob", 10, 7, {3, 2, 17, 1, 12})});
    StartProgram();
    FrmScores& f = *frmScores;
    f.SSTab1->Select(2);
    ClickCell(f.GridNetScores, 2, 0);
    Command(f.NetMaintain[0]);
    EXPECT_EQ(gNetOpponentCount, 0);
    // With no opponent left there is no match, so the player's row is blank too. The totals grid
    // below keeps the player's name, with zeros.
    EXPECT_EQ(Row(*f.GridNetMatch, 1), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(Row(*f.GridNetMatch, 2), (QStringList{"", "", "", "", ""}));
    EXPECT_EQ(Row(*f.GridNetScores, 1), (QStringList{"Ann", "0", "0", "0"}));
}

TEST_F(ScoresTest, OpenedOnlineTheWindowShowsTheInternetTab)
{
    Players({{"Ann", 0, 0}}, 1);
    WriteNetFile("Ann", {Opponent("Bob", 10, 7)});
    StartProgram();
    // Set before the first *frmScores, since the window picks its opening tab when it is loaded.
    gNetGame = kNetJoined;
    FrmScores& f = *frmScores;
    EXPECT_EQ(f.SSTab1->SelectedIndex(), 2);
    EXPECT_EQ(Row(*f.GridNetScores, 2), (QStringList{"Bob", "10", "3", "7"}));
    gNetGame = kNetOffline;
}

// Names of the twenty characters a name holds, in plain and in wide letters,
// show whole in every grid of both tabs, and the grids stay inside the window
// and clear of the controls beside them.
TEST_F(ScoresTest, TwentyCharacterNamesShowWholeInEveryGrid)
{
    const QString longest = QStringLiteral("MAXIMILIANA WOLFGANG");
    // The second player is the current one, so the name in capitals, the wider of the two, also
    // appears in the match grids and on the Internet tab.
    Players({{"Maximiliana Wolfgang", 3, 1}, {"MAXIMILIANA WOLFGANG", 2, 2}, {"Ann", 0, 0}}, 2);
    WriteNetFile(longest, {Opponent(QStringLiteral("BARTHOLOMEW FITZGERA"), 4, 1, {3, 2, 17, 1, 12}),
                           Opponent("Bob", 1, 1)});
    StartProgram();
    ASSERT_EQ(gPlayerName, longest);
    FrmScores& f = *frmScores;
    f.Show();
    // Whether every cell of a grid shows its text whole: the headers as they
    // stand, in their own lettering, the cells below without their padding.
    const auto showsWhole = [](const FlexGrid& grid) {
        bool whole = true;
        for (int r = 0; r < grid.Rows(); ++r)
            for (int c = 0; c < grid.Cols(); ++c) {
                const QTableWidgetItem* cell = grid.item(r, c);
                const QString text = r == 0 ? cell->text() : cell->text().trimmed();
                // A header cell may have a font of its own. Measuring it in the grid's font could
                // miss a text that is cut short.
                const QFont font = cell->data(Qt::FontRole).isValid() ? cell->font() : grid.font();
                if (!CellShowsWhole(grid, r, c, text, font)) {
                    // Reports the cell and goes on, so one run lists all the texts that are cut.
                    ADD_FAILURE() << grid.objectName().toStdString() << " cuts " << text.toStdString() << " short";
                    whole = false;
                }
            }
        return whole;
    };
    // The grids lie inside a tab, so their position is first mapped to the window's coordinates.
    const auto inside = [&f](QWidget* w) { return f.rect().contains(QRect(w->mapTo(&f, QPoint(0, 0)), w->size())); };

    EXPECT_EQ(f.GridScores->TextMatrix(1, 0), QStringLiteral("Maximiliana Wolfgang"));
    EXPECT_TRUE(showsWhole(*f.GridScores));
    EXPECT_EQ(f.GridMatch->TextMatrix(1, 0).trimmed(), longest);
    EXPECT_TRUE(showsWhole(*f.GridMatch));
    for (QWidget* w : std::initializer_list<QWidget*>{f.GridScores, f.GridMatch})
        EXPECT_TRUE(inside(w)) << w->objectName().toStdString();
    // Two controls on the same tab share one coordinate system, so their geometries can be
    // compared directly.
    EXPECT_FALSE(f.GridMatch->geometry().intersects(f.lblMatchPoints->geometry()));
    EXPECT_FALSE(f.GridScores->geometry().intersects(f.GridMatch->geometry()));
    // Gives the event loop time to lay out and paint before the picture is taken. The picture is
    // for looking at; the test checks just that it was saved.
    QTest::qWait(50);
    EXPECT_TRUE(f.grab().save(PictureFolder() + QStringLiteral("/scores-long-names.png")));

    f.SSTab1->Select(2);
    EXPECT_EQ(f.GridNetScores->TextMatrix(1, 0), longest);
    EXPECT_EQ(f.GridNetMatch->TextMatrix(2, 0).trimmed(), QStringLiteral("BARTHOLOMEW FITZGERA"));
    EXPECT_TRUE(showsWhole(*f.GridNetScores));
    EXPECT_TRUE(showsWhole(*f.GridNetMatch));
    for (QWidget* w : std::initializer_list<QWidget*>{f.GridNetScores, f.GridNetMatch})
        EXPECT_TRUE(inside(w)) << w->objectName().toStdString();
    QTest::qWait(50);
    EXPECT_TRUE(f.grab().save(PictureFolder() + QStringLiteral("/scores-net-long-names.png")));
}

// A name of twenty of the widest letters: the match grids stay inside the
// window and clear of the points beside them (there the name ends in an
// ellipsis); the players' grids have the room to show it whole.
TEST_F(ScoresTest, ANameOfTheWidestLettersKeepsTheGridsInTheirPlaces)
{
    // Twenty W's are the full length of a name at its greatest width. The name handed to Players
    // below must match it letter for letter, because the online file is found by name.
    const QString widest(20, QLatin1Char('W'));
    Players({{"WWWWWWWWWWWWWWWWWWWW", 1, 0}}, 1);
    WriteNetFile(widest, {Opponent(widest, 2, 1, {3, 2, 17, 1, 12})});
    StartProgram();
    ASSERT_EQ(gPlayerName, widest);
    FrmScores& f = *frmScores;
    f.Show();
    const auto inside = [&f](QWidget* w) { return f.rect().contains(QRect(w->mapTo(&f, QPoint(0, 0)), w->size())); };
    // The whole name is required of the players' grid, and below of the opponents' grid. For the
    // match grids the test asks just that they keep their place.
    EXPECT_TRUE(CellShowsWhole(*f.GridScores, 1, 0, widest, f.GridScores->font()));
    EXPECT_FALSE(f.GridMatch->geometry().intersects(f.lblMatchPoints->geometry()));
    for (QWidget* w : std::initializer_list<QWidget*>{f.GridScores, f.GridMatch})
        EXPECT_TRUE(inside(w)) << w->objectName().toStdString();
    f.SSTab1->Select(2);
    EXPECT_TRUE(CellShowsWhole(*f.GridNetScores, 2, 0, widest, f.GridNetScores->font()));
    for (QWidget* w : std::initializer_list<QWidget*>{f.GridNetScores, f.GridNetMatch})
        EXPECT_TRUE(inside(w)) << w->objectName().toStdString();
    QTest::qWait(50);
    EXPECT_TRUE(f.grab().save(PictureFolder() + QStringLiteral("/scores-net-widest-name.png")));
}

// Without an opponent file the Internet tab names the player: a name of twenty
// of the widest letters shows whole or cut short with an ellipsis, never cut
// off mid-letter at the label's edge.
TEST_F(ScoresTest, TheWidestNameWithoutInternetGamesIsNotCutMidLetter)
{
    const QString widest(20, QLatin1Char('W'));
    Players({{"WWWWWWWWWWWWWWWWWWWW", 1, 0}}, 1);
    QFile::remove(UserPath() + "Net/" + widest + ".net");
    StartProgram();
    ASSERT_EQ(gNetFileOpen, 0);
    FrmScores& f = *frmScores;
    f.Show();
    f.SSTab1->Select(2);
    // The label's text() must still hold the full name. Whether it is drawn whole or shortened is
    // what the next check looks at, and an empty result means no problem.
    EXPECT_EQ(f.lblNetName->text(), QStringLiteral("No Internet games played by ") + widest);
    EXPECT_EQ(LabelTextProblem(f.lblNetName), "");
}

// A match grid's name column gives up what would carry the grid past its room,
// and no more: never below what its header needs, and never wider than it was.
TEST(NameColumnWithin, NarrowsByTheOverflowDownToItsHeader)
{
    // The width is the name's width less the overflow, but at least the header's need and at most
    // the width it had. 3000 - 900 = 2100 stands as it is; 3000 - 2401 = 599 is raised to 600; 500
    // - 300 = 200 would be raised to 600 but is held at 500.
    const struct {
        int nameTw, overTw, leastTw, expectedTw;
    } cases[] = {
        {3000, -200, 600, 3000},   // room to spare: as it is
        {3000, 0, 600, 3000},      // exactly at the edge
        {3000, 900, 600, 2100},    // narrowed by the overflow
        {3000, 2400, 600, 600},    // narrowed to its header exactly
        {3000, 2401, 600, 600},    // no further: the header stays whole
        {3000, 9000, 600, 600},
        {500, 300, 600, 500},      // a column narrower than its header is never widened
    };
    for (const auto& c : cases)
        EXPECT_EQ(NameColumnWithinTw(c.nameTw, c.overTw, c.leastTw), c.expectedTw)
            << c.nameTw << " " << c.overTw << " " << c.leastTw;
}

TEST_F(ScoresTest, BothTabsOnScreen)
{
    Players({{"Ann", 12, 8}, {"Ben", 7, 2}, {"Cy", 3, 3}, {"Dee", 0, 0}}, 1);
    WriteNetFile("Ann", {Opponent("Bob", 10, 7, {3, 2, 17, 1, 12}), Opponent("Carol", 4, 1), Opponent("Dave", 2, 2)});
    StartProgram();
    // The match in progress is set before the window is loaded, so the picture of the local tab
    // has figures in it.
    gGamePoints = 21;
    gRoundsPlayed = 2;
    gRoundHistory[1][0] = 1;
    gRoundHistory[2][0] = 1;
    gGameScore[1] = 11;
    gGameScore[2] = 8;
    FrmScores& f = *frmScores;
    f.Show();
    QTest::qWait(50);
    const QImage local = f.grab().toImage();
    f.SSTab1->Select(2);
    QTest::qWait(50);
    const QImage net = f.grab().toImage();
    EXPECT_TRUE(local.save(PictureFolder() + QStringLiteral("/scores-local.png")));
    EXPECT_TRUE(net.save(PictureFolder() + QStringLiteral("/scores-net.png")));
    // If selecting the tab did not change what is painted, the two pictures would be the same.
    EXPECT_NE(local, net);
    // Every control lies inside the window.
    for (QWidget* w : f.findChildren<QWidget*>()) {
        // Just the controls placed directly on a tab are measured, not the inner parts of a grid
        // or list, which may reach beyond the visible area. isVisibleTo leaves out what is hidden
        // at this point, such as the controls of the tab that is not in front.
        if (w->isVisibleTo(&f) && (w->parentWidget() == f.Tab0 || w->parentWidget() == f.Tab1)) {
            EXPECT_TRUE(f.rect().contains(QRect(w->mapTo(&f, QPoint(0, 0)), w->size())))
                << w->objectName().toStdString();
        }
    }
}
