// The tutorial: its script's format, the commands of its tips, its steps
// forward and back, closing it, the shipped script played to its end in the
// real window, and the positions that ship with it.

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modComputer.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modPlay.h"
#include "game/modRecords.h"
#include "game/modRules.h"
#include "game/modUtil.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "shell/frmName.h"
#include "shell/frmTip.h"
#include "tests/shell/ShellFixture.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace {

const QString kSourceScript = QStringLiteral(VERRANO_SOURCE_DIR "/resources/tutorial/tutorial.txt");
const QString kSourcePositions = QStringLiteral(VERRANO_SOURCE_DIR "/resources/tutorial/TutorialPositions.sav");

// Card numbers by name, for the deal's pin.
constexpr int Clubs(int v) { return v; }
constexpr int Diamonds(int v) { return 13 + v; }
constexpr int Hearts(int v) { return 26 + v; }
constexpr int Spades(int v) { return 39 + v; }

// ---- The tutorial's game ---------------------------------------------------------
//
// The moves of the tutorial's game in their order, each with the tip that
// asks for it: "C" the computer's move, "H<slot><how>" the player's (how: "C"
// captures the piles listed, "T" trails, "B<capturing slot>" builds with the
// piles listed), "S<n>" keeps the position as record n of "backup.sav".
struct Step {
    int tip;
    const char* what;
};
const Step kGame[] = {
    {4, "C"},       {6, "H2C1"},      {7, "C"},  {8, "H3C1"},  {9, "C"},   {9, "S31"},    {12, "H4C3"},
    {13, "C"},      {13, "S32"},      {15, "H1T"}, {16, "C"},  {16, "S33"}, {19, "H4B31"}, {20, "C"},
    {20, "S34"},    {22, "H1B31,3"},  {23, "C"}, {25, "H3C5"}, {26, "C"},  {27, "H2C4"},  {28, "C"},
    {29, "H1C1,2"}, {30, "C"},        {30, "S35"}, {32, "H2B41"}, {33, "C"}, {35, "H4T"}, {36, "C"},
    {37, "H3C2"},   {38, "C"},        {38, "S36"},
};

void ClickBox(QWidget* box, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(box, button, Qt::NoModifier, QPoint(10, 10));
}

// Makes the player's move as the player makes it, with clicks on the table.
void MakePlayerMove(const QString& move)
{
    FrmVorano& w = *frmVorano;
    const int slot = move.mid(1, 1).toInt();
    const QChar how = move[2];
    QString piles = move.mid(3);
    if (how == QLatin1Char('B')) {
        ClickBox(w.picPlay(slot), Qt::RightButton);
        ClickBox(w.picPlay(piles.left(1).toInt()), Qt::RightButton);
        piles = piles.mid(1);
    } else {
        ClickBox(w.picPlay(slot));
    }
    for (const QString& pile : piles.split(QLatin1Char(','), Qt::SkipEmptyParts))
        ClickBox(w.picCenter(pile.toInt()));
    ClickBox(w.cmdDone);
}

// Keeps the position as record n, as the developer key that saves a
// tutorial position does; the game clock is kept at zero.
void KeepPosition(int n)
{
    GameToRecord();
    gGameRecord.Description = QStringLiteral("Tutorial ") + Str(n);
    gGameRecord.Elapsed = 0.0;
    PutGameRecord(n);
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// ---- The script's format ---------------------------------------------------------

TEST(TutorialScript, TipsAreReadAtTheirFixedPlaces)
{
    struct Case {
        const char* line;
        const char* text;
        bool computer;
        const char* l1;
        int n1;
        const char* l2;
        int n2;
    };
    const Case cases[] = {
        {"Hi~there<P 3 R 31", "Hi\r\n\r\nthere", false, "P", 3, "R", 31},
        {"<R 0 R 32", "", false, "R", 0, "R", 32},
        {"<P 4", "", false, "P", 4, "", 0},
        {"<X", "", false, "X", 0, "", 0},
        {"Your move.", "Your move.", true, "", 0, "", 0},
        {"", "", true, "", 0, "", 0},
        {"Two <P 3 R  5", "Two ", false, "P", 3, "R", 5},    // "3 " and " 5"
        {"A<P 03R  7x", "A", false, "P", 3, "R", 7},         // "03", and nothing read past N2
        {"Two<P3  R 5", "Two", false, "P", 0, "R", 5},       // a misplaced number reads as 0
        {"Mark < and < again<P", "Mark ", false, " ", 0, " ", 0},
    };
    for (const Case& c : cases) {
        const TipCommand t = ParseTip(ExpandTipBreaks(QString::fromLatin1(c.line)));
        SCOPED_TRACE(c.line);
        EXPECT_EQ(t.text, QString::fromLatin1(c.text));
        EXPECT_EQ(t.computerMove, c.computer);
        EXPECT_EQ(t.l1, QString::fromLatin1(c.l1));
        EXPECT_EQ(t.n1, c.n1);
        EXPECT_EQ(t.l2, QString::fromLatin1(c.l2));
        EXPECT_EQ(t.n2, c.n2);
    }
}

TEST(TutorialScript, NumbersReadAsTheScriptMeansThem)
{
    const std::pair<const char*, int> cases[] = {{" 3", 3}, {"3 ", 3}, {"03", 3}, {"12", 12}, {"", 0},
                                                 {"x1", 0}, {"-1", -1}, {"2.", 2}, {".6", 1}};
    for (const auto& [chars, value] : cases)
        EXPECT_EQ(ReadTipNumber(QString::fromLatin1(chars)), value) << chars;
}

TEST(TutorialScript, EveryLineIsATipAndAClosingLineEndAddsNone)
{
    const std::pair<QByteArray, QStringList> cases[] = {
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\r\ntwo", {"one", "two"}},
        {"one\r\n\r\nthree\r\n", {"one", "", "three"}},
        {"one\r\n\r\n", {"one", ""}},
        {"one\ntwo\n", {"one", "two"}},
        {"", {}},
        {"\r\n", {""}},
        {"caf\xe9\r\n", {QStringLiteral("caf\u00e9")}},          // Windows-1252
        {"caf\xc3\xa9\r\n", {QStringLiteral("caf\u00e9")}},      // UTF-8
    };
    for (const auto& [bytes, lines] : cases)
        EXPECT_EQ(SplitTutorialScript(bytes), lines) << bytes.toStdString();
}

TEST(TutorialScript, PlayNumbersChooseTheHandCards)
{
    const std::pair<int, std::vector<int>> cases[] = {
        {1, {1}}, {2, {2}}, {3, {3}}, {4, {4}}, {5, {1, 2}}, {6, {1, 2, 3, 4}}, {7, {1, 4}},
        {8, {1, 2, 3, 4}}, {9, {2, 4}}, {10, {3, 4}}, {0, {1, 2, 3, 4}}, {11, {1, 2, 3, 4}},
    };
    for (const auto& [n, boxes] : cases)
        EXPECT_EQ(HandBoxesToPlay(n), boxes) << n;
}

TEST(TutorialScript, BackLandsOnItsSectionsFirstTip)
{
    const std::pair<int, int> cases[] = {{4, 4},   {5, 5},   {6, 6},   {9, 6},   {10, 6},  {11, 11}, {12, 11},
                                         {13, 11}, {14, 14}, {17, 14}, {18, 18}, {20, 18}, {21, 21}, {30, 21},
                                         {31, 31}, {35, 31}, {36, 36}, {40, 40}};
    for (const auto& [tip, start] : cases)
        EXPECT_EQ(TutorialSectionStart(tip), start) << tip;
}

TEST(TutorialScript, TheShippedScriptIsWellFormed)
{
    const QStringList tips = SplitTutorialScript(FileBytes(kSourceScript));
    ASSERT_GE(tips.size(), 35);
    for (int i = 0; i < tips.size(); ++i) {
        const TipCommand t = ParseTip(tips[i]);
        EXPECT_FALSE(t.text.trimmed().isEmpty()) << "tip " << i + 1;
        // The first tips are read without a game on the table.
        if (i < 3) {
            EXPECT_FALSE(t.computerMove) << "tip " << i + 1;
        }
    }
    // Back into a section lands on its first tip, which must lay the table
    // out again: a restore (the section from tip 6 restores the deal itself).
    for (int start : {11, 14, 18, 21, 31})
        EXPECT_EQ(ParseTip(tips[start - 1]).l2, QStringLiteral("R")) << "tip " << start;
}

// ---- The window ------------------------------------------------------------------

class TutorialTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        StartWithPlayer();
        DialogScript::ClearAnswers();
    }
    void TearDown() override
    {
        if (frmTip.IsLoaded())
            frmTip.Unload();
        ShellTest::TearDown();
    }

    FrmVorano& W() { return *frmVorano; }

    // Opens the tutorial with this script in place of the shipped one.
    FrmTip& OpenWith(const QByteArray& script)
    {
        const QString folder = home_.Root() + QStringLiteral("/program");
        QDir().mkpath(folder);
        QFile::remove(folder + QStringLiteral("/tutorial.txt"));
        if (!script.isNull())
            WriteFile(folder + QStringLiteral("/tutorial.txt"), script);
        SetProgramFolder(folder);
        frmTip->Show();
        SetProgramFolder(QStringLiteral(VERRANO_STAGE_DIR));
        return *frmTip;
    }

    // A round of the tutorial's game dealt, the player to move after the
    // computer's first move.
    void DealTutorialGame()
    {
        ASSERT_TRUE(W().cmdDeal->isVisible());
        Click(W().cmdDeal);
    }

    std::vector<bool> HandEnabled()
    {
        std::vector<bool> on;
        for (int b = 1; b <= 4; ++b)
            on.push_back(W().picPlay(b)->isEnabled());
        return on;
    }
};

TEST_F(TutorialTest, TheTutorialDealIsPinned)
{
    gTutorialMode = -1;
    gGameOver = -1;
    gFirstPlayer = 0;
    RunHandler([] { NewGame(); });
    // The script's words are written for this deal: the computer begins.
    EXPECT_EQ(gFirstPlayer, 2);
    EXPECT_EQ(gTurn, 2);
    const int human[] = {Clubs(7), Clubs(2), Spades(6), Diamonds(9)};
    const int computer[] = {Diamonds(6), Spades(4), Spades(2), Hearts(2)};
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(gHands[1][s], human[s - 1]) << s;
        EXPECT_EQ(gHands[2][s], computer[s - 1]) << s;
    }
    const std::pair<int, int> table[] = {{3, Clubs(9)}, {4, Hearts(12)}, {9, Spades(11)}, {10, Diamonds(2)}};
    for (const auto& [t, card] : table)
        EXPECT_EQ(gCenter[t][1], card) << t;
    // The next hands of the round, as the script names them.
    const int later[] = {Clubs(4), Diamonds(12), Diamonds(7), Hearts(3), Diamonds(10), Hearts(1), Clubs(3), Hearts(9)};
    // The computer is dealt first: of each eight cards from the top, the
    // player gets the third, fourth, seventh and eighth.
    const int places[] = {38, 37, 34, 33, 30, 29, 26, 25};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(gDeck[0][places[i]], later[i]) << i;
    gTutorialMode = 0;
}

TEST_F(TutorialTest, ShippedPositionsComeFromTheTutorialGame)
{
    // The developer's way of making them: play the tutorial's game and keep
    // the positions the script restores.
    gTutorialMode = -1;
    gGameOver = -1;
    gFirstPlayer = 0;
    RunHandler([] { NewGame(); });
    for (const Step& step : kGame) {
        const QString what = QString::fromLatin1(step.what);
        SCOPED_TRACE(what.toStdString());
        if (what == QStringLiteral("C")) {
            ASSERT_EQ(gTurn, 2);
            RunHandler([] { ComputerTurn(); });
            ASSERT_EQ(gTurn, 1);
        } else if (what[0] == QLatin1Char('S')) {
            KeepPosition(what.mid(1).toInt());
        } else {
            ASSERT_EQ(gTurn, 1);
            EnableHand(true);
            MakePlayerMove(what);
            ASSERT_EQ(gTurn, 2) << W().lblMessage->text().toStdString();
        }
        EXPECT_CARDS_CONSERVED();
    }
    gTutorialMode = 0;
    QByteArray made;
    for (int n = 31; n <= 40; ++n)
        made += GetRecord(QStringLiteral("backup.sav"), n, GameRecord::kLength);
    const QString out = qEnvironmentVariable("VERRANO_WRITE_TUTORIAL_POSITIONS");
    if (!out.isEmpty()) {
        WriteFile(out, made);
        GTEST_SKIP() << "wrote " << out.toStdString();
    }
    EXPECT_TRUE(made == FileBytes(kSourcePositions))
        << "the tutorial's game no longer makes the shipped positions: run this test with "
           "VERRANO_WRITE_TUTORIAL_POSITIONS=resources/tutorial/TutorialPositions.sav and check the script";
    // Each holds the player to move, so that restoring it waits for nobody.
    for (int n = 31; n <= 36; ++n) {
        const GameRecord r = GameRecord::FromBytes(made.mid((n - 31) * GameRecord::kLength, GameRecord::kLength));
        EXPECT_EQ(r.Turn, 1) << n;
        EXPECT_EQ(r.Description.trimmed(), QStringLiteral("Tutorial  ") + QString::number(n));
    }
}

TEST_F(TutorialTest, TheShippedScriptCanBeFollowedToItsEnd)
{
    frmTip->Show();
    FrmTip& tip = *frmTip;
    ASSERT_GE(tip.TipCount(), 35);
    EXPECT_EQ(gTutorialMode, -1);
    std::set<int> seen;
    std::set<int> movesMade;
    for (int guard = 0; guard < 400 && tip.cmdNextTip->isVisible(); ++guard) {
        const int i = tip.TipIndex();
        seen.insert(i);
        SCOPED_TRACE("tip " + std::to_string(i));
        if (tip.cmdNextTip->isEnabled()) {
            Click(tip.cmdNextTip);
            continue;
        }
        if (i == 3) {
            DealTutorialGame();
            ASSERT_TRUE(tip.cmdNextTip->isEnabled());
            continue;
        }
        // Next waits for the player's move: the tip asks for one, and the
        // cards it needs can be played.
        ASSERT_EQ(gTurn, 1) << "Next is stuck with nothing to play";
        const Step* move = nullptr;
        for (const Step& s : kGame)
            if (s.tip == i && s.what[0] == 'H')
                move = &s;
        ASSERT_NE(move, nullptr) << "Next is stuck on a tip that asks for no move";
        ASSERT_TRUE(movesMade.insert(i).second) << "the move did not end the turn";
        MakePlayerMove(QString::fromLatin1(move->what));
        EXPECT_TRUE(tip.cmdNextTip->isEnabled()) << W().lblMessage->text().toStdString();
        EXPECT_CARDS_CONSERVED();
    }
    EXPECT_FALSE(tip.cmdNextTip->isVisible());
    EXPECT_EQ(tip.TipIndex(), tip.TipCount() + 1);
    for (int i = 1; i <= tip.TipCount(); ++i)
        EXPECT_TRUE(seen.count(i)) << "tip " << i << " was never shown";
    // The last tip's text stays, and closing now asks nothing.
    EXPECT_FALSE(tip.lblTipText->text().isEmpty());
    Click(tip.cmdOK);
    EXPECT_FALSE(frmTip.IsLoaded());
    EXPECT_TRUE(DialogScript::Log().empty());
    EXPECT_EQ(gTutorialMode, 0);
}
