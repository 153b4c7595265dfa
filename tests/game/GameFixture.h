#pragma once
// A per-user folder laid down by the real installer, the staged program
// folder, and the game's shared state as a fresh run of the program has it.

#include "tests/TestSupport.h"

#include "game/modRecords.h"

#include <QImage>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class GameTest : public HomeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Lays down this test's home as the staged installer does: a copy of what
    // it installed once for the whole test program.
    void Install();
    // Runs the staged installer itself for this test's home.
    void RunTheInstaller();
    // Makes a player of that name from the new-player template, as record
    // recNo, and the current player; change sets options of the record first.
    void AddCurrentPlayer(const QString& name, const std::function<void(PlayerRecord&)>& change = {}, int recNo = 1);
    // Loads the main window (the program's start-up). Unless the test has
    // scripted a modal window, a first run's player dialog is closed unanswered.
    void StartProgram();
    // Installs, makes "Ann" the current player and starts the program.
    void StartWithPlayer();
    // Closes it as the user's close box does; true when the close went through.
    bool CloseProgram();

    QString DataPath() const;    // .../Brindlow/Verrano/Data/
    QString UserPath() const;
    // Writes a song file of that name into the home's Music folder (only its
    // name matters: the quiet music channel plays nothing) and returns its path.
    QString SongFile(const QString& name) const;

    // Writes record n of a record file in the data folder.
    void PutRecord(const QString& file, int n, const QByteArray& record);
    QByteArray GetRecord(const QString& file, int n, int length) const;
};

// The match standing a player finds when the program starts (the count of
// tied rounds is not part of it: the record never holds it).
struct Standing {
    int gameOver, roundsPlayed, gamePoints, firstPlayer;
    int score[3], won[3];
    std::vector<int> history[3];

    static Standing Now();
    bool operator==(const Standing&) const = default;
};
// Failed expectations show a standing in full.
void PrintTo(const Standing& s, std::ostream* os);

// A running game: the installed program started (its window offscreen, every
// wait and slide instant), for tests that play through the window.
class RunningGameTest : public GameTest {
protected:
    void SetUp() override;
};

// A running game whose current player is "Ann" (record 1 of "players.sav").
class PlayerGameTest : public GameTest {
protected:
    void SetUp() override;
};

// ---- Cards by name ------------------------------------------------------------
// Card numbers run suit by suit: clubs 1..13, diamonds, hearts, spades.
constexpr int kAce = 1;
constexpr int kJack = 11;
constexpr int kQueen = 12;
constexpr int kKing = 13;
constexpr int Club(int value) { return value; }
constexpr int Diamond(int value) { return 13 + value; }
constexpr int Heart(int value) { return 26 + value; }
constexpr int Spade(int value) { return 39 + value; }
// The cards numbered from to to, in order.
std::vector<int> Cards(int from, int to);

// ---- A position on the table --------------------------------------------------
struct Pile {
    int pos;
    std::vector<int> cards;   // bottom first
    int kind = 0;             // 0 a loose card, 1 a single, 2 a multiple build
    int value = 0;            // a build's value (a loose card has its own)
    int owner = 0;            // the player who owns the build
    bool selected = false;    // selected for the move under way
};

// A loose card at pos, selected for the move under way.
inline Pile Chosen(int pos, int card) { return Pile{pos, {card}, 0, 0, 0, true}; }

struct Position {
    std::vector<Pile> table;
    std::vector<int> hand;           // the computer's hand, in dealt order (0 an empty slot)
    int stock = 10;                  // the cards left in the stock
    std::vector<int> seen = {};      // cards seen besides those on the table
    std::vector<int> human = {};     // the human's hand
    int tutorial = 0;
    int turn = 2;                    // the player to move
    int inPlay = 0;                  // the card in play; 0 none
    int restTo = 1;                  // the captured pile that gets the cards placed nowhere else
    int firstPlayer = 2;
    int playNumber = 1;
};

// Lays the position out with all 52 cards placed: the piles, the hands, the
// card in play, the stock with the number asked for and the rest in a captured
// pile; the round and the game are running, the selection is the piles marked
// selected. Only the shared state changes: a test with the window redraws it.
void LayPosition(const Position& p);

// Puts one pile at table position t, leaving the rest of the table as it is.
void PutPile(int t, const std::vector<int>& cards, int value, int kind);
// Gives a player's captured pile exactly these cards.
void GiveCaptured(int player, const std::vector<int>& cards);

// Makes a player of that name from the new-player template, as record recNo
// of the "players.sav" in dataPath, and the current player, with an empty
// current game in "backup.sav" as the player dialog gives a new player (unless
// that record holds one already); change sets options of the record first.
void AddPlayerRecord(const QString& dataPath, const QString& name,
                     const std::function<void(PlayerRecord&)>& change = {}, int recNo = 1);
// The current game the player dialog gives a new player: nobody to move, no
// game running, a target of 21, a blank description.
GameRecord EmptyGame();
// Runs the staged installer for the home whose XDG folders lie under root
// (the home the environment names when root is empty).
bool InstallInto(const QString& root);

// What is wrong with the whereabouts of the cards (stock, hands, table piles,
// captured piles); empty when each of the 52 is in exactly one place.
std::string CardsOutOfPlace();
#define EXPECT_CARDS_CONSERVED() EXPECT_EQ(CardsOutOfPlace(), std::string())

// How far a label's text, measured in the label's own font as the label lays
// it out (centred, wrapped when it wraps), overflows the label's box; empty
// when the whole text fits.
std::string TextOverflow(const QLabel* label);

// What is wrong with how a label shows its text in its window: empty when its
// letters stand whole inside the label (none cut off at an edge), the label
// inside its window, and no other control shown over the letters.
std::string LabelTextProblem(QLabel* label);

// What a white card box shows after the face of card is drawn into it.
QImage FaceAsDrawn(int card);

// The card-set library's own face sheet or back, fetched straight through its interface.
QImage LibraryFace(int16_t index);
QImage LibraryBack(int16_t index);

// Every shared variable back to its value at program start: every group of
// the game's variables, and those of the records and the menus.
void ResetGameState();
// Makes these paths the play list, in order.
void SetSongs(const QStringList& songs);
// Deletes the windows that were unloaded (their deletion waits for the event loop).
void FlushDeletes();
