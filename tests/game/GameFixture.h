#pragma once
// A per-user folder laid down by the real installer, the staged program
// folder, and the game's shared state as a fresh run of the program has it.

#include "tests/TestSupport.h"

#include "game/modRecords.h"

#include <QImage>
#include <QString>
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
    // Loads the main window (the program's start-up).
    void StartProgram();
    // Closes it as the user's close box does; true when the close went through.
    bool CloseProgram();

    QString DataPath() const;    // .../Brindlow/Verrano/Data/
    QString UserPath() const;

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

// What a white card box shows after the face of card is drawn into it.
QImage FaceAsDrawn(int card);

// Every shared variable back to its value at program start.
void ResetGameState();
// Deletes the windows that were unloaded (their deletion waits for the event loop).
void FlushDeletes();
