#pragma once
// The shell's tests run the real program in a home laid down by the real
// installer, with one current player.

#include "tests/game/GameFixture.h"

#include <QImage>
#include <QString>

class ShellTest : public GameTest {
protected:
    void SetUp() override;

    // Makes "Ann" the current player (change sets her record's options) and starts the program.
    void StartWithPlayer(const std::function<void(PlayerRecord&)>& change = {});
    QString BackgroundsPath() const;
    // Empties the user's backgrounds folder.
    void ClearBackgrounds() const;
    // Writes a picture into the backgrounds folder in the format its name ends with.
    void PutBackground(const QString& name, const QImage& picture) const;
    // Where pictures for a person to look at go: $VERRANO_PICTURES, else the build folder.
    static QString PictureFolder();
};

// A tile whose every pixel tells its place: red = x, green = y, blue = 200.
QImage PlaceTile(int width, int height);
