#pragma once
// The shell's tests: the real program in a home laid down by the real
// installer, with "Ann" as the current player.

#include "tests/game/GameFixture.h"

#include <QImage>
#include <QString>

class QWidget;

class ShellTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes "Ann" the current player again (change sets her record's options)
    // and starts the program.
    void StartWithPlayer(const std::function<void(PlayerRecord&)>& change = {});

    QString BackgroundsPath() const;
    // Empties the user's backgrounds folder.
    void ClearBackgrounds() const;
    // Writes a picture into the backgrounds folder in the format its name ends with.
    void PutBackground(const QString& name, const QImage& picture) const;

public:
    // A game record holding a game (whose turn it is, a card in each hand)
    // and a description, as a save leaves it: it passes the record check.
    static GameRecord SavedGame(const QString& description, int turn = 1);
    // Where pictures for a person to look at go: $VERRANO_PICTURES, else the build folder.
    static QString PictureFolder();
};

// A left click in the middle of a control, as the user makes it.
void Click(QWidget* control);

// A tile whose every pixel tells its place: red = x, green = y, blue = 200.
QImage PlaceTile(int width, int height);
