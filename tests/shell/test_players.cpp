// Player selection: the first run's player, switching between players and
// creating them, and what the dialog refuses.

#include "game/frmVorano.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modPlayer.h"
#include "game/modRecords.h"
#include "game/modStatus.h"
#include "platform/Dialogs.h"
#include "platform/RecordFile.h"
#include "platform/RuntimeError.h"
#include "platform/StatusBar.h"
#include "platform/Wait.h"
#include "shell/frmMenu.h"
#include "shell/frmName.h"
#include "shell/frmTip.h"
#include "tests/shell/ShellFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <memory>
#include <vector>

namespace {

// The places of records 1..10: a name is that player's record, "" a free
// record, "#lost" one whose player is lost while the player's game is still
// on file, "#damaged" a damaged one without a game. The records not given are free.
QList<PlayerPlace> Places(std::initializer_list<const char*> records)
{
    QList<PlayerPlace> places;
    for (const char* r : records) {
        const QString text = QString::fromUtf8(r);
        if (text == QStringLiteral("#lost"))
            places << PlayerPlace{PlayerPlace::LostGame, QString()};
        else if (text == QStringLiteral("#damaged"))
            places << PlayerPlace{PlayerPlace::Damaged, QString()};
        else if (text.isEmpty())
            places << PlayerPlace{PlayerPlace::Free, QString()};
        else
            places << PlayerPlace{PlayerPlace::Player, text};
    }
    while (places.size() < 10)
        places << PlayerPlace{};
    return places;
}

// Types a name into the box and presses OK, as the player does.
void Choose(const QString& name)
{
    FrmName& f = *frmName;
    if (f.Combo1->isEditable()) {
        QLineEdit* box = TextBoxOf(f.Combo1);
        if (box == nullptr)
            return;
        box->clear();
        QTest::keyClicks(box, name);
    } else {
        f.Combo1->setCurrentIndex(f.Combo1->findText(name));
    }
    Click(f.cmdOK);
}

QStringList Offered()
{
    QStringList items;
    for (int i = 0; i < frmName->Combo1->count(); ++i)
        items << frmName->Combo1->itemText(i);
    return items;
}

} // namespace

TEST(PlayerSlots, WhereANameStands)
{
    const struct {
        QList<PlayerPlace> places;
        const char* name;
        int found;
        int free;
        QList<int> lost;
        QList<int> damaged;
    } cases[] = {
        {Places({"Ann", "Bob"}), "Bob", 2, 0, {}, {}},
        {Places({"Ann", "Bob"}), "Cy", 0, 3, {}, {}},
        {Places({"Ann", "Bob"}), "bob", 0, 3, {}, {}},   // letter case counts
        {Places({}), "Ann", 0, 1, {}, {}},
        // Every record is looked at: a free record may lie before a player's.
        {Places({"Ann", "", "Cy"}), "Cy", 3, 0, {}, {}},
        {Places({"Ann", "", "Cy"}), "Dee", 0, 2, {}, {}},
        {Places({"", "", "", "", "", "", "", "", "", "Ann"}), "Ann", 10, 0, {}, {}},
        {Places({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}), "J", 10, 0, {}, {}},
        {Places({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}), "K", 0, 0, {}, {}},
        // A record that holds no player is passed over, not taken for the end.
        {Places({"Ann", "#damaged", "Bob"}), "Bob", 3, 0, {}, {}},
        {Places({"Ann", "#lost", "Bob"}), "Bob", 3, 0, {}, {}},
        {Places({"Ann", "#damaged", "Bob"}), "Cy", 0, 4, {}, {2}},
        {Places({"#lost", "Ann", "#lost", "#damaged"}), "Zed", 0, 5, {1, 3}, {4}},
        {Places({"Ann", "", "#lost", "#damaged"}), "Zed", 0, 2, {3}, {4}},
        {Places({"Ann", "", "#lost", "Zed"}), "Zed", 4, 0, {}, {}},
        {Places({"A", "B", "C", "D", "#lost", "F", "G", "H", "I", "#damaged"}), "K", 0, 0, {5}, {10}},
    };
    for (const auto& c : cases) {
        const PlayerSlot slot = FindPlayerSlot(c.places, QString::fromUtf8(c.name));
        EXPECT_EQ(slot.found, c.found) << c.name;
        EXPECT_EQ(slot.free, c.free) << c.name;
        // Compared as vectors: the library's own comparison of two empty
        // lists hands the C library a null pointer.
        const auto numbers = [](const QList<int>& list) { return std::vector<int>(list.cbegin(), list.cend()); };
        EXPECT_EQ(numbers(slot.lost), numbers(c.lost)) << c.name;
        EXPECT_EQ(numbers(slot.damaged), numbers(c.damaged)) << c.name;
    }
    EXPECT_EQ(PlayerChoices(Places({"Ann", "Bob", "Cy"}), 2), (QStringList{"Bob", "Ann", "Cy"}));
    EXPECT_EQ(PlayerChoices(Places({"Ann", "", "Cy"}), 3), (QStringList{"Cy", "Ann"}));
    EXPECT_EQ(PlayerChoices(Places({"Ann", "", "Cy"}), 1), (QStringList{"Ann", "Cy"}))
        << "the players after a free record";
    EXPECT_EQ(PlayerChoices(Places({}), 0), QStringList());
    EXPECT_EQ(PlayerChoices(Places({"Ann"}), 0), QStringList{"Ann"});
    EXPECT_EQ(PlayerChoices(Places({"Ann", "#damaged", "Bob", "#lost", "Cy"}), 1), (QStringList{"Ann", "Bob", "Cy"}));
    EXPECT_EQ(PlayerChoices(Places({"#lost", "Ann", "#damaged", "Bob"}), 4), (QStringList{"Bob", "Ann"}));
}

// The questions show what the record and the game on file hold, so that the
// owner knows them again and anybody else can say no.
TEST(PlayerSlots, TheQuestionsShowWhatIsOnFile)
{
    const auto record = [](const QByteArray& name) {
        PlayerRecord r;
        r.Name = QStringLiteral("Bob");
        r.FontSize = 14;
        QByteArray bytes = r.ToBytes();
        bytes.replace(0, 20, name.leftJustified(20, ' '));
        return PlayerRecord::FromBytes(bytes);
    };
    const auto game = [](int gameOver, int mine, int theirs, int rounds, int points) {
        GameRecord g;
        g.GameOver = gameOver;
        g.GameScore[1] = mine;
        g.GameScore[2] = theirs;
        g.RoundsPlayed = rounds;
        g.GamePoints = points;
        return g;
    };
    const QString tail = QStringLiteral("\r\n\r\nIs this your game? If it is, Zed takes it over. If not, it stays on "
                                        "file for its owner and Zed starts a new game.");
    const struct {
        PlayerRecord r;
        GameRecord g;
        QString question;
    } cases[] = {
        {record(""), game(0, 10, 12, 3, 21),
         QStringLiteral("Record 2 of the player file has lost its player's name, but that player's game is still on "
                        "file:\r\n\r\nA game to 21 points: the player 10, the opponent 12, after 3 rounds.") + tail},
        {record("Bo\tb"), game(-1, 31, 17, 1, 31),
         QStringLiteral("The name in record 2 of the player file is damaged (it reads \"Bo?b\"), but that player's "
                        "game is still on file:\r\n\r\nA finished game to 31 points: the player 31, the opponent 17, "
                        "after 1 round.") + tail},
        {record(QByteArray(20, '\xFF')), game(-1, 0, 0, 0, 0),
         QStringLiteral("The name in record 2 of the player file cannot be read, but that player's game is still on "
                        "file:\r\n\r\nA new game to 21 points: no round played yet.") + tail},
        {record(QByteArray("\x01\x02\x7F")), game(0, 0, 3, 1, 25),
         QStringLiteral("The name in record 2 of the player file cannot be read, but that player's game is still on "
                        "file:\r\n\r\nA game to 25 points: the player 0, the opponent 3, after 1 round.") + tail},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LostGameQuestion(2, c.r, c.g, QStringLiteral("Zed")), c.question);
    EXPECT_EQ(DamagedPlaceQuestion(7, record(QByteArray(20, '\xFF')), QStringLiteral("Zed")),
              QStringLiteral("The name in record 7 of the player file cannot be read, and no game of its player is on "
                             "file.\r\n\r\nThere is no other place for Zed. Shall Zed take the place of this record? "
                             "What is left of it is then lost."));
}

TEST(PlayerSlots, WhatTheNameFieldHolds)
{
    EXPECT_TRUE(FitsNameField(QStringLiteral("Ann")));
    EXPECT_TRUE(FitsNameField(QString(20, QLatin1Char('x'))));
    EXPECT_FALSE(FitsNameField(QString(21, QLatin1Char('x'))));
    EXPECT_TRUE(FitsNameField(QStringLiteral("Zoë Müller")));
    EXPECT_FALSE(FitsNameField(QStringLiteral("Łukasz"))) << "the file's code page has no Ł";
    EXPECT_FALSE(FitsNameField(QStringLiteral("Ann\tB"))) << "a control character cannot be shown";
    EXPECT_FALSE(FitsNameField(QStringLiteral("Ann") + QChar(0x81))) << "nor can a byte of no letter";
}

class PlayersTest : public ShellTest {
protected:
    PlayerRecord Player(int n) const
    {
        return PlayerRecord::FromBytes(GetRecord("players.sav", n, PlayerRecord::kLength));
    }
    GameRecord Backup(int n) const { return GameRecord::FromBytes(GetRecord("backup.sav", n, GameRecord::kLength)); }
};

TEST_F(PlayersTest, TheFirstRunAsksForThePlayerWhoBecomesRecordOne)
{
    // No player yet: the installed folder as it ships.
    PutRecord("players.sav", 1, QByteArray(PlayerRecord::kLength, '\0'));
    PutRecord("backup.sav", 41, QByteArray(GameRecord::kLength, '\0'));
    PlayerRecord app = Player(kAppRecord);
    app.Speed = 0;
    PutRecord("players.sav", kAppRecord, app.ToBytes());
    PutRecord("rounds.sav", 1, QByteArray(RoundsRecord::kLength, '\x07'));

    QStringList offered;
    bool editable = false;
    ModalScript::Act(QStringLiteral("frmName"), [&](Form&) {
        offered = Offered();
        editable = frmName->Combo1->isEditable();
        Choose(QStringLiteral("Ann"));
    });
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_EQ(offered, QStringList{QString()}) << "only the empty entry";
    EXPECT_TRUE(editable);
    EXPECT_FALSE(frmName.IsLoaded());
    EXPECT_EQ(gPlayerNo, 1);
    EXPECT_EQ(gPlayerName, QStringLiteral("Ann"));
    EXPECT_EQ(frmVorano->StatusBar1->Text(kPanelName), QStringLiteral("Ann"));
    // The tutorial follows, and shows Deal when its script gets there.
    EXPECT_TRUE(frmTip.IsLoaded());
    EXPECT_FALSE(frmVorano->cmdDeal->isVisible());

    // The template's options, the name, and fresh statistics.
    PlayerRecord expected = Player(kTemplateRecord);
    expected.Name = QStringLiteral("Ann");
    for (PlayerStats& s : expected.Stats)
        s = PlayerStats{0, 0, 0, 21, 0.0};
    EXPECT_EQ(Player(1).ToBytes(), expected.ToBytes());
    // An empty current game, and a cleared round history.
    GameRecord cleared;
    cleared.PlayerCount = 2;
    cleared.GameOver = -1;
    cleared.GamePoints = 21;
    cleared.Description = QString(30, QLatin1Char(' '));
    EXPECT_EQ(Backup(41).ToBytes(), cleared.ToBytes());
    EXPECT_EQ(GetRecord("rounds.sav", 1, RoundsRecord::kLength), QByteArray(RoundsRecord::kLength, '\0'));

    // The next start knows the player and asks nothing.
    ASSERT_TRUE(frmTip.Unload());
    ASSERT_TRUE(CloseProgram());
    EXPECT_EQ(Player(kAppRecord).Speed, 1);
    ResetGameState();
    StartProgram();
    EXPECT_EQ(gPlayerNo, 1);
    EXPECT_EQ(gPlayerName, QStringLiteral("Ann"));
}

TEST_F(PlayersTest, SwitchingStoresTheOutgoingGameAndLoadsTheOther)
{
    StartProgram();
    FrmVorano& w = *frmVorano;
    gSampleMode = -1;
    Click(w.cmdDeal);
    ASSERT_EQ(gTurn, 1);
    gGameScore[1] = 7;
    gGameScore[2] = 12;
    gRoundsPlayed = 2;
    gMatColor = 0x123456;
    const int annsCard = gHands[1][1];

    // A new player: Ann's options and game are stored first.
    frmName->Show();
    Choose(QStringLiteral("Bob"));
    EXPECT_FALSE(frmName.IsLoaded());
    EXPECT_EQ(gPlayerNo, 2);
    EXPECT_EQ(gSampleMode, 0) << "sample games end";
    EXPECT_EQ(Player(1).MatColor, 0x123456);
    const GameRecord annsGame = Backup(41);
    EXPECT_EQ(annsGame.Turn, 1);
    EXPECT_EQ(annsGame.Hands[1][1], annsCard);
    EXPECT_EQ(annsGame.GameScore[2], 12);
    EXPECT_EQ(Player(2).Name.trimmed(), QStringLiteral("Bob"));
    EXPECT_EQ(Backup(42).GameOver, -1);
    // An empty table with Bob's name and standing.
    EXPECT_EQ(gTurn, 0);
    EXPECT_EQ(gRoundOver, -1);
    for (int s = 1; s <= 8; ++s)
        EXPECT_FALSE(w.picPlay(s)->isVisible()) << s;
    EXPECT_TRUE(std::all_of(&gHands[0][0], &gHands[0][0] + 25, [](int c) { return c == 0; }));
    EXPECT_EQ(w.StatusBar1->Text(kPanelName), QStringLiteral("Bob"));
    EXPECT_EQ(w.StatusBar1->Text(kPanelPlayerScore), QStringLiteral(" 0 "));
    EXPECT_EQ(gGameScore[1], 0);
    EXPECT_NE(gMatColor, 0x123456);

    // Bob plays a little; back to Ann, whose standing returns.
    gGameOver = 0;
    gGameScore[1] = 3;
    frmName->Show();
    EXPECT_EQ(Offered(), (QStringList{"Bob", "Ann", ""}));
    Choose(QStringLiteral("Ann"));
    EXPECT_EQ(gPlayerNo, 1);
    EXPECT_EQ(gPlayerName, QStringLiteral("Ann"));
    EXPECT_EQ(gGameScore[1], 7);
    EXPECT_EQ(gGameScore[2], 12);
    EXPECT_EQ(gRoundsPlayed, 2);
    EXPECT_EQ(gMatColor, 0x123456);
    EXPECT_EQ(Backup(42).GameScore[1], 3);
    EXPECT_EQ(Backup(41).ToBytes(), annsGame.ToBytes()) << "Ann's stored game is not written over";
    EXPECT_EQ(w.StatusBar1->Text(kPanelPlayerScore), QStringLiteral(" 7"));
    EXPECT_EQ(gTurn, 0);
}

TEST_F(PlayersTest, PickingTheCurrentPlayerAgainChangesNothing)
{
    StartProgram();
    gSampleMode = -1;
    Click(frmVorano->cmdDeal);
    const int card = gHands[1][1];
    const QByteArray before = gPlayerRecord.ToBytes();
    frmName->Show();
    EXPECT_EQ(frmName->Combo1->currentText(), QStringLiteral("Ann"));
    Click(frmName->cmdOK);
    EXPECT_FALSE(frmName.IsLoaded());
    EXPECT_EQ(gHands[1][1], card);
    EXPECT_EQ(gTurn, 1);
    EXPECT_EQ(gSampleMode, -1);
    EXPECT_EQ(gPlayerRecord.ToBytes(), before) << "the buffer still holds Ann's record for the next writer";
}

TEST_F(PlayersTest, TenPlayersLockTheBox)
{
    for (int n = 2; n <= 10; ++n) {
        PlayerRecord p = Player(kTemplateRecord);
        p.Name = QStringLiteral("P%1").arg(n);
        PutRecord("players.sav", n, p.ToBytes());
        PutRecord("backup.sav", n + 40, EmptyGame().ToBytes());   // as the dialog made each
    }
    StartProgram();
    frmName->Show();
    EXPECT_FALSE(frmName->Combo1->isEditable());
    EXPECT_EQ(frmName->Combo1->count(), 10);
    EXPECT_EQ(frmName->Combo1->itemText(0), QStringLiteral("Ann"));
    Choose(QStringLiteral("P7"));
    EXPECT_EQ(gPlayerNo, 7);
}

// With ten players a name that none of theirs starts with cannot be typed:
// the player is told, once, that there is no room and how to make some, and
// nothing changes. A key that starts a player's name picks that player.
TEST_F(PlayersTest, ANewNameBesideTenPlayersIsToldThereIsNoRoom)
{
    for (int n = 2; n <= 10; ++n) {
        PlayerRecord p = Player(kTemplateRecord);
        p.Name = QStringLiteral("P%1").arg(n);
        PutRecord("players.sav", n, p.ToBytes());
        PutRecord("backup.sav", n + 40, EmptyGame().ToBytes());
    }
    StartProgram();
    const QByteArray players = ReadFile(DataPath() + "players.sav");
    frmName->Show();
    ASSERT_FALSE(frmName->Combo1->isEditable());
    DialogScript::ClearLog();
    DialogScript::AnswerButton(vbOK);
    QTest::keyClicks(frmName->Combo1, QStringLiteral("Zed"));
    ASSERT_EQ(DialogScript::Log().size(), 1u) << "told once";
    EXPECT_EQ(DialogScript::Log()[0].prompt,
              QStringLiteral("There is no room for another player: the player file holds ten players, as many as "
                             "it can keep.\r\n\r\nTo make room, open Scores and Stats in the Game menu (F8), "
                             "select the name of a player you no longer need, and press Delete Player. Then choose "
                             "Change/New Player (Ctrl+P) and type the new name."));
    EXPECT_EQ(frmName->Combo1->currentText(), QStringLiteral("Ann"));
    EXPECT_TRUE(ReadFile(DataPath() + "players.sav") == players) << "no player made";

    QTest::keyClicks(frmName->Combo1, QStringLiteral("P"));
    EXPECT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(frmName->Combo1->currentText(), QStringLiteral("P2"));
    Click(frmName->cmdOK);
    EXPECT_EQ(gPlayerNo, 2);
    EXPECT_EQ(gPlayerName, QStringLiteral("P2"));
}

TEST_F(PlayersTest, RefusedNamesKeepTheDialogOpen)
{
    StartProgram();
    const struct {
        QString name;
        QString prompt;
        QString title;
    } cases[] = {
        {QString(), QStringLiteral("Please enter a name..."), QStringLiteral("Unknown Player")},
        {QStringLiteral("   "), QStringLiteral("Please enter a name..."), QStringLiteral("Unknown Player")},
        {QStringLiteral("Ann.B"), QStringLiteral("Please do not use the following characters:  \r\n\r\n"
                                                 "/ \\ : * . ? ! < > | \"\r\n\r\nPlease re-enter."),
         QStringLiteral("Non-standard filename character")},
        {QStringLiteral("Who?"), QString(), QStringLiteral("Non-standard filename character")},
        // The byte a damaged file is filled with is no name: no player could be found by it again.
        {QString(3, QChar(0xFF)), QStringLiteral("Please enter a name..."), QStringLiteral("Unknown Player")},
    };
    frmName->Show();
    for (const auto& c : cases) {
        DialogScript::ClearLog();
        DialogScript::AnswerButton(vbOK);
        Choose(c.name);
        ASSERT_EQ(DialogScript::Log().size(), 1u) << c.name.toStdString();
        if (!c.prompt.isEmpty()) {
            EXPECT_EQ(DialogScript::Log()[0].prompt, c.prompt);
        }
        EXPECT_EQ(DialogScript::Log()[0].title, c.title);
        EXPECT_EQ(DialogScript::Log()[0].style, vbExclamation);
        EXPECT_TRUE(frmName.IsLoaded());
        EXPECT_EQ(gPlayerName, QStringLiteral("Ann")) << "a refused name does not become the player's";
    }
    EXPECT_EQ(gPlayerNo, 1);
    EXPECT_EQ(GetRecord("players.sav", 2, PlayerRecord::kLength), QByteArray(PlayerRecord::kLength, '\0'))
        << "no player was made";
}

TEST_F(PlayersTest, ALongerNameThanTheRecordHoldsCannotBeTyped)
{
    StartProgram();
    frmName->Show();
    QLineEdit* box = TextBoxOf(frmName->Combo1);
    ASSERT_NE(box, nullptr);
    box->clear();
    QTest::keyClicks(box, QStringLiteral("Bartholomew Fitzgerald-Smythe"));
    EXPECT_EQ(frmName->Combo1->currentText(), QStringLiteral("Bartholomew Fitzgera"));
    Click(frmName->cmdOK);
    EXPECT_EQ(Player(2).Name, QStringLiteral("Bartholomew Fitzgera"));

    // The same long name again is the same player, not a second one.
    frmName->Show();
    box = TextBoxOf(frmName->Combo1);
    ASSERT_NE(box, nullptr);
    QTest::keyClicks(box, QStringLiteral("Ann"));
    Click(frmName->cmdOK);
    frmName->Show();
    box = TextBoxOf(frmName->Combo1);
    ASSERT_NE(box, nullptr);
    box->clear();
    QTest::keyClicks(box, QStringLiteral("Bartholomew Fitzgerald-Smythe"));
    Click(frmName->cmdOK);
    EXPECT_EQ(gPlayerNo, 2);
    EXPECT_EQ(GetRecord("players.sav", 3, PlayerRecord::kLength), QByteArray(PlayerRecord::kLength, '\0'));
}

// A name pasted with a control character in it is refused as a whole: the
// player made of it would not be taken back from the file.
TEST_F(PlayersTest, ANameWithAControlCharacterCannotBePasted)
{
    StartProgram();
    frmName->Show();
    QLineEdit* edit = TextBoxOf(frmName->Combo1);
    ASSERT_NE(edit, nullptr);
    edit->clear();
    edit->insert(QStringLiteral("Bob\tSmith"));
    EXPECT_EQ(edit->text(), QString());
    edit->insert(QStringLiteral("Bob Smith"));
    Click(frmName->cmdOK);
    EXPECT_EQ(gPlayerNo, 2);
    EXPECT_EQ(Player(2).Name.trimmed(), QStringLiteral("Bob Smith"));
}

// Ctrl+P on the table opens the dialog on the current player's name, ready to
// be typed over: what the player types takes its place, never joins it, and
// the box takes no more than the 20 characters a name holds.
TEST_F(PlayersTest, WhatIsTypedInTheOpenedDialogReplacesTheShownName)
{
    StartProgram();
    gKeysArmed = -1;
    const struct {
        const char* shown;
        const char* typed;
        const char* player;
        int record;
    } cases[] = {
        {"Ann", "Maximiliana Wolfgang", "Maximiliana Wolfgang", 2},   // twenty characters: the whole name
        {"Maximiliana Wolfgang", "Bartholomew Fitzgerald-Smythe", "Bartholomew Fitzgera", 3},
        {"Bartholomew Fitzgera", "Ann", "Ann", 1},
    };
    for (const auto& c : cases) {
        QString shown;
        QString inBox;
        ModalScript::Act(QStringLiteral("frmName"), [&](Form&) {
            QLineEdit* box = TextBoxOf(frmName->Combo1);
            ASSERT_NE(box, nullptr);
            shown = box->text();
            QTest::keyClicks(box, QString::fromLatin1(c.typed));
            inBox = box->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::keyClick(frmVorano.get(), Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(ModalScript::Pending(), 0) << "Ctrl+P opened the dialog";
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(inBox, QString::fromLatin1(c.player)) << "typed over " << c.shown;
        EXPECT_FALSE(frmName.IsLoaded());
        EXPECT_EQ(gPlayerName, QString::fromLatin1(c.player));
        EXPECT_EQ(gPlayerNo, c.record);
        EXPECT_EQ(Player(c.record).Name.trimmed(), QString::fromLatin1(c.player));
    }
    EXPECT_EQ(GetRecord("players.sav", 4, PlayerRecord::kLength), QByteArray(PlayerRecord::kLength, '\0'))
        << "no name glued to another made a player";
}

// The box keeps what is typed, even the start of a name on file, and one
// Enter confirms it; the list still offers the names. Enter on the name shown
// keeps the current player.
TEST_F(PlayersTest, TheBoxKeepsWhatIsTypedAndOneEnterConfirms)
{
    StartProgram();
    gKeysArmed = -1;
    const struct {
        const char* typed;   // nothing: Enter on the name shown
        const char* player;
        int record;
    } cases[] = {
        {"Maximiliana Wolfgang", "Maximiliana Wolfgang", 2},
        {"Ann", "Ann", 1},
        {"Max", "Max", 3},   // the start of a name on file is a player of its own
        {"", "Max", 3},
        {"Maxi", "Maxi", 4},
        {"An", "An", 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QString inBox;
        QStringList offered;
        bool openAfterEnter = true;
        ModalScript::Act(QStringLiteral("frmName"), [&](Form& dialog) {
            // The keys go where the keyboard sends them: to the focused
            // control of the active window.
            dialog.activateWindow();
            EXPECT_TRUE(WaitUntil([&dialog] { return dialog.isActiveWindow(); }, 10));
            QLineEdit* box = TextBoxOf(frmName->Combo1);
            ASSERT_NE(box, nullptr);
            QWidget* focused = dialog.focusWidget() != nullptr ? dialog.focusWidget() : box;
            QTest::keyClicks(focused, QString::fromLatin1(c.typed));
            inBox = box->text();
            offered = Offered();
            QTest::keyClick(focused, Qt::Key_Return);
            openAfterEnter = frmName.IsLoaded() && frmName->isVisible();
        });
        QTest::keyClick(frmVorano.get(), Qt::Key_P, Qt::ControlModifier);
        ASSERT_EQ(ModalScript::Pending(), 0) << "Ctrl+P opened the dialog";
        EXPECT_EQ(inBox, QString::fromLatin1(c.player)) << "nothing completed onto what was typed";
        EXPECT_TRUE(offered.contains(QStringLiteral("Ann")));
        EXPECT_FALSE(openAfterEnter) << "one Enter confirms";
        EXPECT_EQ(gPlayerName, QString::fromLatin1(c.player));
        EXPECT_EQ(gPlayerNo, c.record);
        EXPECT_EQ(Player(c.record).Name.trimmed(), QString::fromLatin1(c.player));
    }
    EXPECT_EQ(GetRecord("players.sav", 6, PlayerRecord::kLength), QByteArray(PlayerRecord::kLength, '\0'));
}

TEST_F(PlayersTest, ANameDifferingOnlyInLetterCaseIsANewPlayer)
{
    StartProgram();
    frmName->Show();
    // Typed and confirmed with Enter.
    QLineEdit* box = TextBoxOf(frmName->Combo1);
    ASSERT_NE(box, nullptr);
    box->clear();
    QTest::keyClicks(box, QStringLiteral("ANN"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(frmName.IsLoaded());
    EXPECT_EQ(gPlayerNo, 2);
    EXPECT_EQ(Player(2).Name.trimmed(), QStringLiteral("ANN"));
    EXPECT_EQ(Player(1).Name.trimmed(), QStringLiteral("Ann"));
}

// When the application record has lost its player, the players on file are
// still offered and found, never made afresh over their own records.
TEST_F(PlayersTest, TheFirstRunsDialogStaysOpenUntilAPlayerIsChosen)
{
    PutRecord("players.sav", 1, QByteArray(PlayerRecord::kLength, '\0'));
    PutRecord("backup.sav", 41, QByteArray(GameRecord::kLength, '\0'));
    PlayerRecord app = Player(kAppRecord);
    app.Speed = 0;
    PutRecord("players.sav", kAppRecord, app.ToBytes());

    bool stayed = false;
    ModalScript::Act(QStringLiteral("frmName"), [&](Form& f) {
        // The window manager's close (Alt+F4), then Esc: neither ends the dialog.
        const bool closed = f.close();
        QTest::keyClick(frmName->Combo1, Qt::Key_Escape);
        stayed = !closed && frmName.IsLoaded() && f.isVisible();
        if (stayed)
            Choose(QStringLiteral("Ann"));
    });
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    EXPECT_TRUE(stayed) << "the dialog stayed open";
    EXPECT_FALSE(frmName.IsLoaded());
    EXPECT_EQ(gPlayerNo, 1);
    EXPECT_EQ(gPlayerName, QStringLiteral("Ann"));

    // With a current player the close box closes it and changes nothing.
    ModalScript::Act(QStringLiteral("frmName"), [](Form& f) { EXPECT_TRUE(f.close()); });
    frmName->ShowModal();
    EXPECT_FALSE(frmName.IsLoaded());
    EXPECT_EQ(gPlayerNo, 1);
    EXPECT_EQ(gPlayerName, QStringLiteral("Ann"));
}

TEST_F(PlayersTest, WithoutACurrentPlayerThePlayersOnFileAreKept)
{
    PlayerRecord ann = Player(1);
    ann.Stats[0].A = 9;
    PutRecord("players.sav", 1, ann.ToBytes());
    PlayerRecord app = Player(kAppRecord);
    app.Speed = 0;
    PutRecord("players.sav", kAppRecord, app.ToBytes());
    QStringList offered;
    ModalScript::Act(QStringLiteral("frmName"), [&](Form&) {
        offered = Offered();
        Choose(QStringLiteral("Ann"));
    });
    StartProgram();
    EXPECT_EQ(offered, (QStringList{"Ann", ""}));
    EXPECT_EQ(gPlayerNo, 1);
    EXPECT_EQ(Player(1).Stats[0].A, 9);
}

// A damaged application record is reported, and the player chooses again
// among the players on file in the real dialog.
TEST_F(PlayersTest, AfterADamagedPlayersFileThePlayerChoosesAgain)
{
    PlayerRecord ann = Player(1);
    ann.Stats[0].A = 9;
    PutRecord("players.sav", 1, ann.ToBytes());
    PlayerRecord app = Player(kAppRecord);
    app.Speed = 57;   // no such player can exist
    PutRecord("players.sav", kAppRecord, app.ToBytes());
    DialogScript::AnswerButton(vbOK);
    QStringList offered;
    ModalScript::Act(QStringLiteral("frmName"), [&](Form&) {
        offered = Offered();
        Choose(QStringLiteral("Ann"));
    });
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_TRUE(DialogScript::Log()[0].prompt.startsWith(
        QStringLiteral("The player file \"players.sav\" is damaged: it names player 57")));
    EXPECT_EQ(ModalScript::Pending(), 0) << "the player dialog was shown";
    EXPECT_EQ(offered, (QStringList{"Ann", ""}));
    EXPECT_EQ(gPlayerNo, 1);
    EXPECT_EQ(gPlayerName, QStringLiteral("Ann"));
    EXPECT_EQ(Player(1).Stats[0].A, 9) << "her record is kept as it was";
    ASSERT_TRUE(CloseProgram());
    EXPECT_EQ(Player(kAppRecord).Speed, 1) << "she is the current player at the next start";
}

// A new player whose records cannot be written is not made: the player is
// told what could not be stored and where to make room, and plays on as
// before, in the round on the table. Nothing of the new player is left on
// file, and the close after it stores the current player without a word.
TEST_F(PlayersTest, ANewPlayerThatCannotBeStoredIsNotMade)
{
    const QString dataFolder = QDir::cleanPath(DataPath());
    const struct {
        const char* what;
        bool full;   // the disk is full, else the file may not grow
        QString message;
    } cases[] = {
        {"the disk is full", true,
         QStringLiteral("The new player Zed could not be stored because the disk is full.\r\n\r\n"
                        "Please make room on the disk that holds ") + dataFolder + QStringLiteral(".")},
        {"the file may not grow", false,
         QStringLiteral("The new player Zed could not be stored.\r\n\r\nHere's the problem:\r\nError  57\r\n"
                        ": Device I/O error")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetGameState();
        std::map<QString, QByteArray> installed;
        for (const QString& name : QDir(DataPath()).entryList(QDir::Files))
            installed[name] = ReadFile(DataPath() + name);
        std::unique_ptr<SmallDisk> disk;
        if (c.full) {
            disk = std::make_unique<SmallDisk>(DataPath(), 1024);
            if (!disk->Mounted()) {
                std::cout << "mounting a small file system needs root: " << c.what << " is not tried\n";
                continue;
            }
            for (const auto& [name, bytes] : installed)
                WriteFile(DataPath() + name, bytes);
        }
        StartProgram();
        ASSERT_TRUE(frmVorano.IsLoaded());
        Click(frmVorano->cmdDeal);
        ASSERT_EQ(gTurn, 1);
        const int card = gHands[1][1];
        // Zed's current game makes "backup.sav" longer, past the last block it holds.
        const qint64 size = QFileInfo(DataPath() + "backup.sav").size();
        ASSERT_EQ(size, 41 * GameRecord::kLength);
        ASSERT_GT(size % 4096 + GameRecord::kLength, 4096);
        const QByteArray rounds = ReadFile(DataPath() + "rounds.sav");
        if (disk)
            disk->Fill();

        DialogScript::ClearLog();
        DialogScript::AnswerButton(vbOK);
        ModalScript::Act(QStringLiteral("frmName"), [](Form&) { Choose(QStringLiteral("Zed")); });
        gKeysArmed = -1;
        {
            const FileSizeLimit limit(c.full ? RLIM_INFINITY : size);
            QTest::keyClick(frmVorano.get(), Qt::Key_P, Qt::ControlModifier);
        }
        EXPECT_EQ(ModalScript::Pending(), 0) << "the dialog was shown";
        ASSERT_EQ(DialogScript::Log().size(), 1u);
        EXPECT_EQ(DialogScript::Log()[0].prompt, c.message + QStringLiteral("\r\n\r\nYou play on as Ann."));
        EXPECT_EQ(DialogScript::Log()[0].style, vbExclamation);
        EXPECT_FALSE(frmName.IsLoaded());
        EXPECT_EQ(gPlayerNo, 1);
        EXPECT_EQ(gPlayerName, QStringLiteral("Ann"));
        EXPECT_TRUE(frmVorano->StatusBar1->Text(kPanelName).startsWith(QStringLiteral("Ann ")));
        EXPECT_EQ(gTurn, 1) << "the round goes on";
        EXPECT_EQ(gHands[1][1], card);
        EXPECT_EQ(gPlayerRecord.ToBytes(), Player(1).ToBytes()) << "the buffer holds Ann's record";
        EXPECT_EQ(Player(2).ToBytes(), QByteArray(PlayerRecord::kLength, '\0')) << "no Zed";
        EXPECT_EQ(QFileInfo(DataPath() + "backup.sav").size(), size) << "no torn record";
        EXPECT_TRUE(ReadFile(DataPath() + "rounds.sav") == rounds);

        DialogScript::ClearLog();
        ASSERT_TRUE(CloseProgram());
        EXPECT_TRUE(DialogScript::Log().empty()) << "Ann's game is stored at the close";
        EXPECT_EQ(Player(kAppRecord).Speed, 1);
        EXPECT_EQ(Backup(41).Hands[1][1], card);
        disk.reset();
        FlushDeletes();
    }
}

// A new player whose own record cannot be written, after the new game and
// the cleared round history were written, leaves neither: the game and the
// history that were on file for that record are put back, and the buffers
// hold the current player's record and game as before.
TEST_F(PlayersTest, ANewPlayerWhoseRecordCannotBeWrittenPutsBackWhatWasWrittenForIt)
{
    StartProgram();
    Click(frmVorano->cmdDeal);
    ASSERT_EQ(gTurn, 1);
    GameToRecord();
    const QByteArray annsGame = gGameRecord.ToBytes();
    const QByteArray annsRecord = gPlayerRecord.ToBytes();
    // What record 2 had on file: a lost player's game and round history.
    GameRecord lost = EmptyGame();
    lost.GameOver = 0;
    lost.RoundsPlayed = 2;
    lost.GameScore[1] = 9;
    lost.GameScore[2] = 4;
    RoundsRecord history;
    history.Scores[1][1] = 5;
    history.Scores[2][1] = 3;
    history.Scores[1][2] = 4;
    history.Scores[2][2] = 1;
    Channel(kBackupChannel).Put(42, lost.ToBytes());
    Channel(kRoundsChannel).Put(2, history.ToBytes());

    // "players.sav" on a full disk: the game and the history are written,
    // the player's record is not.
    const QString path = Channel(kPlayersChannel).Path();
    CloseChannel(kPlayersChannel);
    OpenChannel(kPlayersChannel, QStringLiteral("/dev/full"), PlayerRecord::kLength);
    int error = 0;
    try {
        StoreNewPlayer(2, QStringLiteral("Zed"), false);
    } catch (const RuntimeError& e) {
        error = e.Number();
    }
    CloseChannel(kPlayersChannel);
    OpenChannel(kPlayersChannel, path, PlayerRecord::kLength);

    EXPECT_EQ(error, 61) << "the disk is full";
    EXPECT_EQ(Backup(42).ToBytes(), lost.ToBytes()) << "the game on file is put back";
    EXPECT_EQ(RoundsRecord::FromBytes(GetRecord("rounds.sav", 2, RoundsRecord::kLength)).ToBytes(), history.ToBytes())
        << "the round history on file is put back";
    EXPECT_EQ(gGameRecord.ToBytes(), annsGame) << "the game buffer still holds Ann's game";
    EXPECT_EQ(gPlayerRecord.ToBytes(), annsRecord) << "the player buffer still holds Ann's record";
    EXPECT_EQ(Player(2).ToBytes(), QByteArray(PlayerRecord::kLength, '\0'));
    ASSERT_TRUE(CloseProgram());
}

TEST_F(PlayersTest, TheDialogIsDraggedByItsBackgroundAndItsPrompt)
{
    StartProgram();
    FrmName& f = *frmName;
    f.Show();
    const auto drag = [&](QPoint at, QPoint by) {
        const QPoint start = f.pos();
        QWidget* target = f.childAt(at) != nullptr ? f.childAt(at) : &f;
        const QPoint local = target->mapFrom(&f, at);
        const QPoint global = f.mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
        QMouseEvent move(QEvent::MouseMove, local + by, global + by, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, local + by, global + by, Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(target, &release);
        return f.pos() - start;
    };
    EXPECT_EQ(drag(QPoint(4, 4), QPoint(30, 12)), QPoint(30, 12)) << "the background";
    const QPoint onPrompt = f.Label1->geometry().center();
    EXPECT_EQ(f.childAt(onPrompt), nullptr) << "the prompt lets the press through to the window";
    EXPECT_EQ(drag(onPrompt, QPoint(-20, 5)), QPoint(-20, 5)) << "the prompt";
    EXPECT_EQ(drag(f.imgTop->geometry().center(), QPoint(10, 10)), QPoint(0, 0)) << "not the header picture";
}

TEST_F(PlayersTest, TheHeaderIsTheDropDownMenusFirstHeaderPicture)
{
    StartProgram();
    const QImage header = frmName->imgTop->Picture().toImage();
    const QImage menuHeader = frmMenu->imgTop(0)->Picture().toImage();
    frmMenu.Unload();
    EXPECT_FALSE(header.isNull());
    EXPECT_TRUE(header == menuHeader) << "the plank of the drop-down, not the menu bar with its buttons";
}

TEST_F(PlayersTest, TheDialogOpensWithItsCornerAtTheMiddleOfTheMainWindow)
{
    StartProgram();
    const QRect main = frmVorano->frameGeometry();
    frmName->Show();
    EXPECT_EQ(frmName->pos(), QPoint(main.x() + main.width() / 2 - frmName->width(),
                                     main.y() + main.height() / 2 - frmName->height()));
    EXPECT_EQ(frmName->size(), QSize(322, 111));
}
