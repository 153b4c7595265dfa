// The tutorial: its script's format, the commands of its tips, its steps
// forward and back, closing it, the shipped script played to its end in the
// real window, and the positions that ship with it.

#include "game/frmVorano.h"
#include "game/modCards.h"
#include "game/modComputer.h"
#include "game/modGameRecord.h"
#include "game/modGlobals.h"
#include "game/modKeys.h"
#include "game/modPlay.h"
#include "game/modRecords.h"
#include "game/modRules.h"
#include "game/modUtil.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/Wait.h"
#include "shell/frmName.h"
#include "shell/frmTip.h"
#include "tests/shell/ShellFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <map>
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

// Keeps the position as record n with the developer's key for it,
// Ctrl+Shift+S, answering its question with n.
void KeepPosition(int n)
{
    gKeysArmed = -1;
    DialogScript::AnswerText(QString::number(n));
    RunHandler([] { HandleShortcutKey('S', 3); });
}

// Who the table's turn label says is to move: 1 the player, 2 the
// computer, 0 nobody (the label is empty or says something else).
int TurnTheLabelShows(const QString& text)
{
    for (const char* player : {"\r\nYour turn", "\r\nIt's still your turn."})
        if (text == QLatin1String(player))
            return 1;
    for (const char* computer : {"\r\nMy turn", "\r\nIt's NOT your turn."})
        if (text == QLatin1String(computer))
            return 2;
    return 0;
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
    using Table = TutorialBackStep::Table;
    const struct {
        int tip;   // the tip before the one shown
        int lands;
        Table table;
    } cases[] = {
        {1, 1, Table::Keep},         {2, 2, Table::Keep},         {3, 3, Table::Keep},
        // The computer's opening move comes back with the round's start.
        {4, 4, Table::RoundStart},   {5, 5, Table::RoundStart},   {6, 6, Table::RoundStart},
        {9, 6, Table::RoundStart},   {10, 6, Table::RoundStart},  {11, 11, Table::Clear},
        {12, 11, Table::Clear},      {13, 11, Table::Clear},      {14, 14, Table::Keep},
        {17, 14, Table::Keep},       {18, 18, Table::Keep},       {20, 18, Table::Keep},
        {21, 21, Table::Keep},       {30, 21, Table::Keep},       {31, 31, Table::Keep},
        {35, 31, Table::Keep},
        // No position is stored for tips 36 to 38: their section's.
        {36, 31, Table::Keep},       {38, 31, Table::Keep},       {39, 39, Table::Keep},
        {40, 40, Table::Keep},
    };
    for (const auto& c : cases) {
        const TutorialBackStep back = TutorialBackTo(c.tip);
        EXPECT_EQ(back.tip, c.lands) << c.tip;
        EXPECT_EQ(back.table, c.table) << c.tip;
    }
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
    // the positions the script restores. The game clock stands still, so
    // that each position holds the same time.
    const QDateTime frozen = Now();
    SetClockOverride([frozen] { return frozen; });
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
        // The turn label never names the wrong player.
        const QString turn = W().lblTurn->text();
        if (const int shown = TurnTheLabelShows(turn); shown != 0) {
            EXPECT_EQ(shown, gTurn) << turn.toStdString();
        }
        if (i == 6 || i == 19 || i == 29 || i == 39) {
            // The table with the tutorial beside it, for a person to look at.
            QPixmap shot(W().width() + tip.width(), W().height());
            shot.fill(Qt::black);
            QPainter painter(&shot);
            painter.drawPixmap(0, 0, W().grab());
            painter.drawPixmap(W().width(), 0, tip.grab());
            painter.end();
            EXPECT_TRUE(shot.save(PictureFolder() + QStringLiteral("/tutorial-tip%1.png").arg(i)));
        }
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
    EXPECT_EQ(TurnTheLabelShows(W().lblTurn->text()), 0)
        << "the tutorial's game has stopped: " << W().lblTurn->text().toStdString();
    EXPECT_FALSE(W().ImgTurn1->isVisible() || W().ImgTurn2->isVisible());
    for (int i = 1; i <= tip.TipCount(); ++i)
        EXPECT_TRUE(seen.count(i)) << "tip " << i << " was never shown";
    // The last tip's text stays, and closing now asks nothing.
    EXPECT_FALSE(tip.lblTipText->text().isEmpty());
    Click(tip.cmdOK);
    EXPECT_FALSE(frmTip.IsLoaded());
    EXPECT_TRUE(DialogScript::Log().empty());
    EXPECT_EQ(gTutorialMode, 0);
}

// ---- Steps, commands and closing in the window ---------------------------------

class TutorialStepTest : public TutorialTest {
protected:
    // Follows the shipped script, making the moves it asks for, until tip n shows.
    void AdvanceTo(int n)
    {
        FrmTip& tip = *frmTip;
        for (int guard = 0; guard < 400 && tip.TipIndex() < n; ++guard) {
            if (tip.cmdNextTip->isEnabled()) {
                Click(tip.cmdNextTip);
            } else if (tip.TipIndex() == 3) {
                DealTutorialGame();
            } else {
                for (const Step& s : kGame)
                    if (s.tip == tip.TipIndex() && s.what[0] == 'H')
                        MakePlayerMove(QString::fromLatin1(s.what));
            }
        }
        ASSERT_EQ(tip.TipIndex(), n);
    }

    GameRecord Stored(int n) const { return GameRecord::FromBytes(GetRecord("backup.sav", n, GameRecord::kLength)); }

    static bool HandsAre(const GameRecord& r)
    {
        for (int p = 1; p <= 2; ++p)
            for (int s = 0; s <= 4; ++s)
                if (gHands[p][s] != r.Hands[p][s])
                    return false;
        return true;
    }
};

TEST_F(TutorialStepTest, OpeningShowsTipOneAndTurnsTheTutorialOn)
{
    frmTip->Show();
    FrmTip& tip = *frmTip;
    EXPECT_EQ(gTutorialMode, -1);
    EXPECT_EQ(tip.windowTitle(), QStringLiteral("Verrano Tutorial"));
    EXPECT_EQ(tip.TipIndex(), 1);
    EXPECT_TRUE(tip.lblTipText->text().startsWith(QStringLiteral("Welcome to Verrano!\r\n\r\nThis tutorial")));
    EXPECT_FALSE(tip.cmdBack->isVisible());
    EXPECT_TRUE(tip.cmdNextTip->isEnabled());
    EXPECT_FALSE(tip.Picture1->Picture().isNull()) << "the first tip has its picture";
    Click(tip.cmdNextTip);
    EXPECT_TRUE(tip.Picture1->Picture().isNull());
    EXPECT_TRUE(tip.cmdBack->isVisible());
    Click(tip.cmdNextTip);
    // Tip 3: the player deals; Next waits for the deal.
    EXPECT_TRUE(W().cmdDeal->isVisible());
    EXPECT_TRUE(W().imgTipUp->isVisible());
    EXPECT_FALSE(tip.cmdNextTip->isEnabled());
    DealTutorialGame();
    EXPECT_TRUE(tip.lblTipText->text().endsWith(
        QStringLiteral("\r\n\r\nAfter the deal is complete, click the Next button below to continue.")));
    EXPECT_FALSE(W().imgTipUp->isVisible());
    EXPECT_TRUE(tip.cmdNextTip->isEnabled());
    EXPECT_EQ(HandEnabled(), std::vector<bool>(4, false)) << "the script says which cards may be played";
    EXPECT_EQ(gTurn, 2) << "the script moves the computer";
}

TEST_F(TutorialStepTest, PlayCommandsEnableTheirHandCards)
{
    frmTip->Show();
    AdvanceTo(5);   // the deal and the computer's first move: the player to move, four cards in hand
    ASSERT_EQ(gTurn, 1);
    FrmTip& tip = *frmTip;
    const std::pair<const char*, std::vector<bool>> cases[] = {
        {"Go<P 1", {true, false, false, false}},  {"Go<P 4", {false, false, false, true}},
        {"Go<P 5", {true, true, false, false}},   {"Go<P 6", {true, true, true, true}},
        {"Go<P 7", {true, false, false, true}},   {"Go<P 9", {false, true, false, true}},
        {"Go<P 10", {false, false, true, true}},  {"Go<P", {true, true, true, true}},
    };
    for (const auto& [line, boxes] : cases) {
        tip.cmdNextTip->setEnabled(true);
        EXPECT_EQ(tip.ReadEnableInfo(QString::fromLatin1(line)), QStringLiteral("Go"));
        EXPECT_EQ(HandEnabled(), boxes) << line;
        EXPECT_FALSE(tip.cmdNextTip->isEnabled()) << line << ": the player's move comes first";
        EXPECT_EQ(gTutorialGo, -1);
    }
    // Any other command only shows its text, and Next goes on.
    tip.cmdNextTip->setEnabled(false);
    EXPECT_EQ(tip.ReadEnableInfo(QStringLiteral("Look.<X")), QStringLiteral("Look."));
    EXPECT_EQ(HandEnabled(), std::vector<bool>(4, false));
    EXPECT_TRUE(tip.cmdNextTip->isEnabled());
    EXPECT_EQ(gTutorialGo, 0);
}

TEST_F(TutorialStepTest, RestoreCommandsPutTheStoredPositionOnTheTable)
{
    frmTip->Show();
    AdvanceTo(5);
    FrmTip& tip = *frmTip;
    // "R": the capture sound, then record 32; Next goes on.
    EXPECT_EQ(tip.ReadEnableInfo(QStringLiteral("<R 0 R 32")), QString());
    EXPECT_TRUE(HandsAre(Stored(32)));
    EXPECT_EQ(gSaveSlot, 32);
    EXPECT_TRUE(tip.cmdNextTip->isEnabled());
    EXPECT_EQ(HandEnabled(), std::vector<bool>(4, false));
    // "P" with a restore: the restore leaves every hand card disabled.
    EXPECT_EQ(tip.ReadEnableInfo(QStringLiteral("Here<P 3 R 31")), QStringLiteral("Here"));
    EXPECT_TRUE(HandsAre(Stored(31)));
    EXPECT_EQ(HandEnabled(), std::vector<bool>(4, false));
    EXPECT_TRUE(tip.cmdNextTip->isEnabled());
}

TEST_F(TutorialStepTest, ALineWithoutACommandLetsTheComputerMove)
{
    frmTip->Show();
    AdvanceTo(3);
    DealTutorialGame();
    ASSERT_EQ(gTurn, 2);
    FrmTip& tip = *frmTip;
    tip.cmdNextTip->setEnabled(false);
    EXPECT_EQ(tip.ReadEnableInfo(QString()), QString()) << "an empty line is a computer's move too";
    EXPECT_EQ(gTurn, 1);
    EXPECT_EQ(gHands[2][4], 0) << "the computer played its 2 of hearts";
    EXPECT_TRUE(tip.cmdNextTip->isEnabled());
    // On the player's turn it moves nobody, and Next goes on.
    tip.cmdNextTip->setEnabled(false);
    EXPECT_EQ(tip.ReadEnableInfo(QStringLiteral("Again")), QStringLiteral("Again"));
    EXPECT_EQ(gTurn, 1);
    EXPECT_TRUE(tip.cmdNextTip->isEnabled());
}

TEST_F(TutorialStepTest, BackGoesToTheStartOfTheSection)
{
    frmTip->Show();
    FrmTip& tip = *frmTip;
    AdvanceTo(10);
    // Back from 10 lands on 6: the round's start again, the computer's opening move made.
    Click(tip.cmdBack);
    EXPECT_EQ(tip.TipIndex(), 6);
    EXPECT_EQ(gTurn, 1);
    EXPECT_EQ(gBuildKind[1], 2) << "the computer's build of 2s";
    for (int s = 1; s <= 4; ++s)
        EXPECT_NE(gHands[1][s], 0) << "the player's hand is full again";
    EXPECT_EQ(HandEnabled(), (std::vector<bool>{false, true, false, false})) << "tip 6 lets the 2 be played";
    EXPECT_FALSE(tip.cmdNextTip->isEnabled());

    AdvanceTo(12);
    MakePlayerMove(QStringLiteral("H4C3"));
    Click(tip.cmdBack);
    EXPECT_EQ(tip.TipIndex(), 11) << "from 12 to 11, the section's start";
    EXPECT_TRUE(HandsAre(Stored(31))) << "the table is laid out again";
    EXPECT_TRUE(tip.cmdNextTip->isEnabled());

    // Back to tip 3: the deal is asked for again.
    Click(tip.cmdBack);
    while (tip.TipIndex() > 4)
        Click(tip.cmdBack);
    Click(tip.cmdBack);
    EXPECT_EQ(tip.TipIndex(), 3);
    EXPECT_TRUE(W().cmdDeal->isVisible());
    EXPECT_FALSE(tip.cmdNextTip->isEnabled());
    Click(tip.cmdBack);
    Click(tip.cmdBack);
    EXPECT_EQ(tip.TipIndex(), 1);
    EXPECT_FALSE(tip.cmdBack->isVisible());
    EXPECT_FALSE(W().cmdDeal->isVisible());
}

TEST_F(TutorialStepTest, TheTipAfterTheDealNamesTheTossWinnerTheTableNames)
{
    frmTip->Show();
    FrmTip& tip = *frmTip;
    AdvanceTo(3);
    DealTutorialGame();
    // The computer begins, so the player won the toss and dealt.
    const QString table = W().lblMessage->text();
    EXPECT_EQ(table, QStringLiteral("You won the toss and dealt.\r\n\r\nI go first."));
    Click(tip.cmdNextTip);
    ASSERT_EQ(tip.TipIndex(), 4);
    const QRegularExpression winner(QStringLiteral("\\b(I|You) won the toss"));
    const QRegularExpressionMatch said = winner.match(tip.lblTipText->text());
    ASSERT_TRUE(said.hasMatch()) << tip.lblTipText->text().toStdString();
    EXPECT_EQ(said.captured(1), winner.match(table).captured(1)) << tip.lblTipText->text().toStdString();
}

TEST_F(TutorialStepTest, BackKeepsNextDisabledUntilTheTipShownIsTheTables)
{
    frmTip->Show();
    FrmTip& tip = *frmTip;
    AdvanceTo(10);
    const QString left = tip.lblTipText->text();
    // Watch Next while the round's start comes back and the computer plays
    // its opening card again.
    int looks = 0;
    int nextOnTheOldTip = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        ++looks;
        if (tip.lblTipText->text() == left && tip.cmdNextTip->isEnabled())
            ++nextOnTheOldTip;
    });
    watch.start(0);
    Click(tip.cmdBack);
    watch.stop();
    ASSERT_EQ(tip.TipIndex(), 6);
    EXPECT_GT(looks, 0) << "the watch saw the restore";
    EXPECT_EQ(nextOnTheOldTip, 0) << "of " << looks << " looks";
    EXPECT_FALSE(tip.cmdNextTip->isEnabled()) << "tip 6 waits for the player's move";
}

// What the table holds: both hands with their builds, every pile, both
// captured piles, the stock, and who is to move.
std::vector<int> TablePosition()
{
    std::vector<int> at;
    for (int p = 1; p <= 2; ++p)
        for (int s = 0; s <= 4; ++s)
            at.push_back(gHands[p][s]);
    for (int t = 0; t <= 12; ++t) {
        at.push_back(gBuildKind[t]);
        for (int c = 0; c <= gPileCount[t]; ++c)
            at.push_back(gCenter[t][c]);
        at.push_back(-1);
    }
    at.push_back(gCapturedCount[1]);
    at.push_back(gCapturedCount[2]);
    at.push_back(gStockCount);
    at.push_back(gTurn);
    return at;
}

class TutorialBackTest : public TutorialStepTest {
protected:
    const Step* PlayerMoveAt(int tip) const
    {
        for (const Step& s : kGame)
            if (s.tip == tip && s.what[0] == 'H')
                return &s;
        return nullptr;
    }

    // Whether what the tip shown asks for can be done now: the deal, or the
    // player's move with hand cards that are there and may be played.
    bool TheTipsMoveCanBeMade()
    {
        const int i = frmTip->TipIndex();
        if (i == 3)
            return W().cmdDeal->isVisible() && W().cmdDeal->isEnabled();
        const Step* move = PlayerMoveAt(i);
        if (move == nullptr || gTurn != 1)
            return false;
        const QString what = QString::fromLatin1(move->what);
        std::vector<int> played = {what.mid(1, 1).toInt()};
        if (what[2] == QLatin1Char('B'))
            played.push_back(what.mid(3, 1).toInt());
        for (int slot : played)
            if (gHands[1][slot] == 0 || !W().picPlay(slot)->isEnabled())
                return false;
        return true;
    }

    // Makes what the tip shown asks for.
    void MakeTheTipsMove()
    {
        const int i = frmTip->TipIndex();
        if (i == 3)
            DealTutorialGame();
        else
            MakePlayerMove(QString::fromLatin1(PlayerMoveAt(i)->what));
    }

    // The table each tip describes: what it showed the first time it came.
    void SeeTip()
    {
        const int i = frmTip->TipIndex();
        if (i < 4)
            return;   // before the deal
        const auto [at, first] = described_.try_emplace(i, TablePosition());
        if (!first) {
            EXPECT_EQ(TablePosition(), at->second) << "tip " << i << " shows the table it describes";
        }
    }

    // Goes on from the tip shown to tip n as the player does: Next, and
    // before it the deal or the move the tip asks for whenever Next waits.
    void GoOnTo(int n)
    {
        FrmTip& tip = *frmTip;
        while (tip.TipIndex() < n && !HasFatalFailure()) {
            if (!tip.cmdNextTip->isEnabled()) {
                ASSERT_TRUE(TheTipsMoveCanBeMade()) << "stuck on tip " << tip.TipIndex();
                MakeTheTipsMove();
                ASSERT_TRUE(tip.cmdNextTip->isEnabled()) << "the move on tip " << tip.TipIndex() << " ended the turn";
            }
            Click(tip.cmdNextTip);
            SeeTip();
        }
    }

    std::map<int, std::vector<int>> described_;
};

// Back from any tip, even after its move was made, lands on a tip whose move
// can be made whenever Next waits for one, and with the table that tip
// describes; Next from there brings each tip's table again.
TEST_F(TutorialBackTest, BackThenNextBringsEachTipsTableAndNeverStrandsThePlayer)
{
    frmTip->Show();
    FrmTip& tip = *frmTip;
    for (int t = 4; t <= tip.TipCount() && !HasFatalFailure(); ++t) {
        SCOPED_TRACE("Back from tip " + std::to_string(t));
        GoOnTo(t);
        if (!tip.cmdNextTip->isEnabled() && t != 3 && TheTipsMoveCanBeMade())
            MakeTheTipsMove();   // the tip's move made: the table has gone on
        Click(tip.cmdBack);
        const int landed = tip.TipIndex();
        ASSERT_LT(landed, t);
        if (!tip.cmdNextTip->isEnabled()) {
            EXPECT_TRUE(TheTipsMoveCanBeMade()) << "stuck on tip " << landed;
        }
        if (landed >= 4) {
            EXPECT_EQ(TablePosition(), described_[landed]) << "tip " << landed << " shows the table it describes";
            EXPECT_CARDS_CONSERVED();
        }
        GoOnTo(t);
    }
}

// The player took the computer's build on tip 6, then went back: tip 5 and
// tip 4 show the table they describe, the computer makes no move of its own
// on them, and tip 6 asks for the 2 of clubs again, which is there to play.
TEST_F(TutorialBackTest, BackAfterTakingTheBuildPutsTheTwoOfClubsBack)
{
    frmTip->Show();
    FrmTip& tip = *frmTip;
    AdvanceTo(6);
    const std::vector<int> atSix = TablePosition();
    MakePlayerMove(QStringLiteral("H2C1"));
    ASSERT_TRUE(tip.cmdNextTip->isEnabled());
    Click(tip.cmdBack);
    ASSERT_EQ(tip.TipIndex(), 5);
    EXPECT_EQ(TablePosition(), atSix) << "the round's start and the computer's build of 2s";
    Click(tip.cmdBack);
    ASSERT_EQ(tip.TipIndex(), 4);
    EXPECT_EQ(TablePosition(), atSix) << "the computer made no move of its own";
    EXPECT_TRUE(tip.cmdNextTip->isEnabled());
    Click(tip.cmdNextTip);
    Click(tip.cmdNextTip);
    ASSERT_EQ(tip.TipIndex(), 6);
    EXPECT_EQ(gHands[1][2], Clubs(2));
    EXPECT_EQ(HandEnabled(), (std::vector<bool>{false, true, false, false}));
    EXPECT_FALSE(tip.cmdNextTip->isEnabled());
    MakePlayerMove(QStringLiteral("H2C1"));
    EXPECT_TRUE(tip.cmdNextTip->isEnabled()) << "the capture went through";
}

TEST_F(TutorialStepTest, AMissingScriptSaysHowToMakeOne)
{
    FrmTip& tip = OpenWith(QByteArray());
    EXPECT_EQ(tip.lblTipText->text(),
              QStringLiteral("That the tutorial.txt file was not found? \r\n\r\nCreate a text file named tutorial.txt "
                             "using NotePad with 1 instruction per line. Then place it in the same directory as the "
                             "application. "));
    EXPECT_EQ(tip.TipCount(), 0);
    EXPECT_EQ(gTutorialMode, -1);
    Click(tip.cmdNextTip);
    EXPECT_FALSE(tip.cmdNextTip->isVisible());
    EXPECT_TRUE(tip.lblTipText->text().startsWith(QStringLiteral("That the tutorial.txt")));
    Click(tip.cmdOK);
    EXPECT_TRUE(DialogScript::Log().empty()) << "closes without asking";
    EXPECT_FALSE(frmTip.IsLoaded());
    EXPECT_EQ(gTutorialMode, 0);
}

TEST_F(TutorialStepTest, TheLastTipHidesNextAndClosingThenAsksNothing)
{
    QByteArray script;
    for (int i = 1; i <= 20; ++i)
        script += "Tip " + QByteArray::number(i) + " & more<X\r\n";
    FrmTip& tip = OpenWith(script);
    EXPECT_EQ(tip.TipCount(), 20);
    EXPECT_EQ(tip.lblTipText->text(), QStringLiteral("Tip 1 & more"));
    for (int i = 1; i < 20; ++i) {
        if (tip.TipIndex() == 3)
            tip.cmdNextTip->setEnabled(true);   // no deal in this script
        Click(tip.cmdNextTip);
    }
    ASSERT_EQ(tip.TipIndex(), 20);
    EXPECT_TRUE(tip.cmdNextTip->isVisible());
    Click(tip.cmdNextTip);
    EXPECT_FALSE(tip.cmdNextTip->isVisible());
    EXPECT_EQ(tip.lblTipText->text(), QStringLiteral("Tip 20 & more"));
    // Back from there brings Next back, at the start of the last section.
    Click(tip.cmdBack);
    EXPECT_EQ(tip.TipIndex(), 18);
    EXPECT_TRUE(tip.cmdNextTip->isVisible());
    EXPECT_TRUE(tip.cmdNextTip->isEnabled());
    for (int i = 18; i <= 20; ++i)
        Click(tip.cmdNextTip);
    ASSERT_FALSE(tip.cmdNextTip->isVisible());
    Click(tip.cmdOK);
    EXPECT_TRUE(DialogScript::Log().empty());
    EXPECT_FALSE(frmTip.IsLoaded());
}

TEST_F(TutorialStepTest, CloseTutorialAsksBeforeTheEnd)
{
    frmTip->Show();
    AdvanceTo(8);
    FrmTip& tip = *frmTip;
    DialogScript::AnswerButton(vbNo);
    Click(tip.cmdOK);
    ASSERT_EQ(DialogScript::Log().size(), 1u);
    EXPECT_EQ(DialogScript::Log()[0].prompt, QStringLiteral("Exit the tutorial?"));
    EXPECT_EQ(DialogScript::Log()[0].title, QStringLiteral("Tutorial"));
    EXPECT_TRUE(frmTip.IsLoaded());
    EXPECT_EQ(gTutorialMode, -1);

    DialogScript::AnswerButton(vbYes);
    DialogScript::AnswerButton(vbOK);
    Click(tip.cmdOK);
    ASSERT_EQ(DialogScript::Log().size(), 3u);
    EXPECT_EQ(DialogScript::Log()[2].prompt,
              QStringLiteral("To start the Tutorial again, go to the Help Menu and select Tutorial."));
    EXPECT_FALSE(frmTip.IsLoaded());
    EXPECT_EQ(gTutorialMode, 0);
    EXPECT_EQ(gTutorialGo, -1);
    EXPECT_EQ(gGameOver, -1);
    EXPECT_EQ(gFirstPlayer, 0);
    EXPECT_EQ(W().lblMessage->text(), QStringLiteral("Select NEW from the Game Menu to start a new game."));
    EXPECT_TRUE(W().imgLogo->isVisible());
    EXPECT_EQ(HandEnabled(), std::vector<bool>(4, true));
    for (int t = 1; t <= 12; ++t)
        EXPECT_EQ(gCenter[t][0], 0) << "the table is cleared";
    EXPECT_FALSE(W().imgTip->isVisible());
    EXPECT_FALSE(W().imgTipUp->isVisible());
}

// The boxes of Close Tutorial show above the tutorial window, which keeps
// itself above the other windows.
TEST_F(TutorialStepTest, CloseTutorialsBoxesShowAboveTheTutorial)
{
    frmTip->Show();
    AdvanceTo(8);
    ASSERT_TRUE(frmTip->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QStringList onTop;
    for (int button : {vbYes, vbOK}) {
        DialogAnswer answer;
        answer.button = button;
        answer.open = true;
        answer.meanwhile = [&onTop] {
            const auto* box = qobject_cast<const QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr && box->isVisible() && box->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                onTop << box->text();
        };
        DialogScript::Answer(answer);
    }
    Click(frmTip->cmdOK);
    EXPECT_EQ(onTop, (QStringList{QStringLiteral("Exit the tutorial?"),
                                  QStringLiteral("To start the Tutorial again, go to the Help Menu and select Tutorial.")}));
    EXPECT_FALSE(frmTip.IsLoaded());
}

// A dialog opened with a key while the tutorial is up (Ctrl+P works there)
// shows above the tutorial too; without the tutorial it stays among the
// other windows.
TEST_F(TutorialStepTest, ThePlayerDialogOpenedDuringTheTutorialShowsAboveIt)
{
    gKeysArmed = -1;
    // Whether the dialog keeps itself on top, and the window it belongs to.
    const auto openDialog = [](QWidget* keysGoTo) {
        std::pair<bool, const QWindow*> shown{false, nullptr};
        ModalScript::Act(QStringLiteral("frmName"), [&shown](Form& dialog) {
            shown.first = dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            shown.second = dialog.windowHandle() != nullptr ? dialog.windowHandle()->transientParent() : nullptr;
            Click(frmName->cmdOK);   // the current player again
        });
        QTest::keyClick(keysGoTo, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(ModalScript::Pending(), 0) << "Ctrl+P opened the player dialog";
        return shown;
    };
    const auto onTheTable = openDialog(frmVorano.get());
    EXPECT_FALSE(onTheTable.first);
    EXPECT_EQ(onTheTable.second, frmVorano->windowHandle());
    frmTip->Show();
    AdvanceTo(6);
    const auto inTheTutorial = openDialog(frmTip.get());
    EXPECT_TRUE(inTheTutorial.first);
    EXPECT_EQ(inTheTutorial.second, frmTip->windowHandle()) << "it belongs to the tutorial, which it shows above";
    EXPECT_TRUE(frmTip.IsLoaded());
}

TEST_F(TutorialStepTest, TheCloseBoxClosesInAnyState)
{
    // While the player is asked to move, and while Deal is awaited.
    for (int at : {6, 3}) {
        frmTip->Show();
        AdvanceTo(at);
        EXPECT_TRUE(frmTip->close());
        EXPECT_TRUE(DialogScript::Log().empty());
        EXPECT_FALSE(frmTip.IsLoaded());
        EXPECT_EQ(gTutorialMode, 0);
        EXPECT_EQ(gTutorialGo, -1);
        EXPECT_FALSE(W().cmdDeal->isVisible() && W().imgTipUp->isVisible());
        FlushDeletes();
    }
    // Each opening starts again at tip 1 with a cleared table.
    frmTip->Show();
    EXPECT_EQ(frmTip->TipIndex(), 1);
    EXPECT_EQ(gTutorialMode, -1);
}

TEST_F(TutorialStepTest, ClosingTheTableWhileTheTutorialIdlesTakesTwoRequests)
{
    frmTip->Show();
    AdvanceTo(6);
    EXPECT_FALSE(W().close()) << "the first request ends the tutorial's waits";
    EXPECT_TRUE(frmVorano.IsLoaded());
    EXPECT_EQ(gTutorialMode, 0);
    EXPECT_EQ(gClosing, -1);
    EXPECT_TRUE(CloseProgram());
    EXPECT_FALSE(frmVorano.IsLoaded());
    EXPECT_FALSE(frmTip.IsLoaded());
}

TEST_F(TutorialStepTest, AClosePendingWhenATutorialActionEndsIsCarriedOut)
{
    frmTip->Show();
    AdvanceTo(6);
    MakePlayerMove(QStringLiteral("H2C1"));
    // The next tip makes the computer move; the close comes while it thinks.
    bool refused = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!frmVorano.IsLoaded() || frmVorano->lblTurn->text() != QStringLiteral("\r\nMy turn") || gClosing != 0)
            return;
        refused = !frmVorano->close();
    });
    watch.start(0);
    SetTimeScale(1);
    Click(frmTip->cmdNextTip);
    SetTimeScale(0);
    watch.stop();
    FlushDeletes();
    EXPECT_TRUE(refused);
    EXPECT_FALSE(frmVorano.IsLoaded()) << "the close waited for the tip's action, then went through";
    EXPECT_FALSE(frmTip.IsLoaded());
}

// ---- Opening at the first run and the shipped positions ------------------------

class TutorialFirstRunTest : public GameTest {
protected:
    void TearDown() override
    {
        if (frmTip.IsLoaded())
            frmTip.Unload();
        frmName.Unload();
        GameTest::TearDown();
    }
};

TEST_F(TutorialFirstRunTest, TheFirstRunGoesFromThePlayerDialogIntoTheTutorial)
{
    Install();
    ModalScript::Act(QStringLiteral("frmName"), [](Form&) {
        EXPECT_FALSE(frmTip.IsLoaded()) << "the player comes first";
        QTest::keyClicks(frmName->Combo1, QStringLiteral("Ann"));
        Click(frmName->cmdOK);
    });
    StartProgram();
    ASSERT_TRUE(frmVorano.IsLoaded());
    ASSERT_TRUE(frmTip.IsLoaded());
    EXPECT_TRUE(frmTip->isVisible());
    EXPECT_EQ(gTutorialMode, -1);
    EXPECT_EQ(frmTip->TipIndex(), 1);
    EXPECT_FALSE(frmVorano->cmdDeal->isVisible()) << "the tutorial shows Deal when its script gets there";
}

TEST_F(TutorialFirstRunTest, TheInstallerAddsThePositionsAndKeepsEveryOtherRecord)
{
    const QByteArray shipped = FileBytes(QStringLiteral(VERRANO_STAGE_DIR "/Data/TutorialPositions.sav"));
    ASSERT_EQ(shipped.size(), 10 * GameRecord::kLength);
    auto shippedRecord = [&](int n) { return shipped.mid((n - 31) * GameRecord::kLength, GameRecord::kLength); };

    // A fresh install.
    RunTheInstaller();
    for (int n = 31; n <= 40; ++n)
        EXPECT_EQ(GetRecord("backup.sav", n, GameRecord::kLength), shippedRecord(n)) << n;

    // A player who has a "backup.sav" of their own: a saved game in slot 2,
    // their own position in record 33, and a current game in record 41.
    QFile::remove(DataPath() + "backup.sav");
    GameRecord saved;
    saved.Turn = 1;
    saved.Description = QStringLiteral("Mine");
    // A position saved with the developer's key: a record that reads back.
    GameRecord own;
    own.PlayerCount = 2;
    own.GameOver = -1;
    own.GamePoints = 21;
    own.Description = QStringLiteral("Tutorial  33");
    PutRecord("backup.sav", 2, saved.ToBytes());
    PutRecord("backup.sav", 33, own.ToBytes());
    PutRecord("backup.sav", 41, saved.ToBytes());
    const QByteArray before = FileBytes(DataPath() + "backup.sav");
    RunTheInstaller();
    const QByteArray after = FileBytes(DataPath() + "backup.sav");
    ASSERT_EQ(after.size(), before.size());
    for (int n = 1; n <= 41; ++n) {
        const QByteArray record = after.mid((n - 1) * GameRecord::kLength, GameRecord::kLength);
        if (n >= 31 && n <= 40 && n != 33 && shippedRecord(n).count('\0') != GameRecord::kLength)
            EXPECT_EQ(record, shippedRecord(n)) << n;
        else
            EXPECT_EQ(record, before.mid((n - 1) * GameRecord::kLength, GameRecord::kLength)) << n;
    }
    // Running it again changes nothing.
    RunTheInstaller();
    EXPECT_EQ(FileBytes(DataPath() + "backup.sav"), after);
}

TEST_F(TutorialStepTest, AnArrowPointsAtEndTurnWhileACardIsInPlay)
{
    frmTip->Show();
    AdvanceTo(6);
    EXPECT_EQ(HandEnabled(), (std::vector<bool>{false, true, false, false}));
    ClickBox(W().picPlay(2));
    EXPECT_TRUE(W().imgTip->isVisible());
    EXPECT_EQ(W().imgTip->x(), W().cmdDone->x() + 10);
    EXPECT_EQ(W().imgTip->y() + W().imgTip->height(), W().cmdDone->y());
    ClickBox(W().picCenter(1));
    ClickBox(W().cmdDone);
    EXPECT_FALSE(W().imgTip->isVisible());
    EXPECT_TRUE(frmTip->cmdNextTip->isEnabled());
    EXPECT_EQ(HandEnabled(), std::vector<bool>(4, false));
}

TEST_F(TutorialStepTest, TheTutorialsKeysGoToTheShortcutsAndEnterToNext)
{
    frmTip->Show();
    FrmTip& tip = *frmTip;
    gKeysArmed = -1;
    QTest::keyClick(&tip, Qt::Key_Space);
    EXPECT_TRUE(W().lblScoring->isVisible()) << "the space bar shows the scoring summary";
    QTest::keyClick(&tip, Qt::Key_Space);
    EXPECT_FALSE(W().lblScoring->isVisible());
    QTest::keyClick(&tip, Qt::Key_Return);
    EXPECT_EQ(tip.TipIndex(), 2);
}

TEST_F(TutorialStepTest, ItsContentsFollowTheWindowsSize)
{
    frmTip->Show();
    FrmTip& tip = *frmTip;
    const QRect picture = tip.Picture1->geometry();
    const QRect label = tip.lblTipText->geometry();
    const QPoint next = tip.cmdNextTip->pos();
    const QPoint ok = tip.cmdOK->pos();
    tip.resize(tip.width() + 40, tip.height() + 30);
    EXPECT_EQ(tip.Picture1->size(), picture.size() + QSize(40, 30));
    EXPECT_EQ(tip.lblTipText->size(), label.size() + QSize(40, 30));
    EXPECT_EQ(tip.cmdNextTip->pos(), next + QPoint(40, 30));
    EXPECT_EQ(tip.cmdOK->pos(), ok + QPoint(0, 30)) << "Close Tutorial keeps to the left";
    // Narrower than Close Tutorial and Next together, the contents stay.
    const QSize kept = tip.Picture1->size();
    tip.resize(tip.cmdOK->width() + tip.cmdNextTip->width() - 10, tip.height());
    EXPECT_EQ(tip.Picture1->width(), kept.width());
}
