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

class GameTest : public HomeTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the staged installer for this test's home.
    void Install();
    // Makes a player of that name from the new-player template, as record 1,
    // and the current player; change sets options of the record first.
    void AddCurrentPlayer(const QString& name, const std::function<void(PlayerRecord&)>& change = {});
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

// Makes a player of that name from the new-player template, as record 1 of
// the "players.sav" in dataPath, and the current player; change sets options
// of the record first.
void AddPlayerRecord(const QString& dataPath, const QString& name,
                     const std::function<void(PlayerRecord&)>& change = {});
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

// What a white card box shows after the face of card is drawn into it.
QImage FaceAsDrawn(int card);

// The card-set library's own face sheet or back, fetched straight through its interface.
QImage LibraryFace(int16_t index);
QImage LibraryBack(int16_t index);

// Every shared variable back to its value at program start.
void ResetGameState();
// Makes these paths the play list, in order.
void SetSongs(const QStringList& songs);
// Deletes the windows that were unloaded (their deletion waits for the event loop).
void FlushDeletes();
