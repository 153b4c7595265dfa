/*
 * Builds on the game fixture so that a shell test begins with an installed home and a current
 * player, and ends with the shell's dialogs unloaded before the base takes the rest down. Starting
 * the program is a separate step, so that a test can first change the player's record or the
 * pictures on disk. The free helpers supply clicks and pictures whose pixels can be checked.
 */
#include "tests/shell/ShellFixture.h"

#include "game/frmVorano.h"
#include "shell/frmMatch.h"
#include "shell/frmName.h"
#include "shell/frmSave.h"
#include "shell/frmSpeed.h"

#include <QDir>
#include <QFile>
#include <QTest>

void ShellTest::SetUp()
{
    GameTest::SetUp();
    Install();
    AddCurrentPlayer(QStringLiteral("Ann"));
}

void ShellTest::TearDown()
{
    frmSave.Unload();
    frmName.Unload();
    frmSpeed.Unload();
    frmMatch.Unload();
    GameTest::TearDown();
}

void ShellTest::StartWithPlayer(const std::function<void(PlayerRecord&)>& change)
{
    AddCurrentPlayer(QStringLiteral("Ann"), change);
    StartProgram();
    // A failed ASSERT leaves just this helper; the calling test runs on.
    ASSERT_TRUE(frmVorano.IsLoaded());
}

GameRecord ShellTest::SavedGame(const QString& description, int turn)
{
    // The last play of a round's last hands: the player to move led the
    // hands, and each player holds one card.
    GameRecord g;
    g.Turn = turn;
    g.PlayerCount = 2;
    g.GamePoints = 21;
    g.FirstPlayer = turn;
    g.PlayNumber = turn != 0 ? 4 : 0;
    g.Hands[1][1] = 5;
    g.Hands[2][1] = 18;
    g.Description = description;
    return g;
}

QString ShellTest::BackgroundsPath() const { return UserPath() + QStringLiteral("Backgrounds/"); }

void ShellTest::ClearBackgrounds() const
{
    QDir folder(BackgroundsPath());
    for (const QString& name : folder.entryList(QDir::Files))
        ASSERT_TRUE(folder.remove(name));
}

void ShellTest::PutBackground(const QString& name, const QImage& picture) const
{
    // The last three letters choose the writer: "place.bmp" gives BMP.
    const QString format = name.right(3).toUpper() == QStringLiteral("JPG") ? QStringLiteral("JPG") : name.right(3);
    ASSERT_TRUE(picture.save(BackgroundsPath() + name, format.toUpper().toLatin1().constData(), 100))
        << name.toStdString();
}

QString ShellTest::PictureFolder()
{
    return qEnvironmentVariable("VERRANO_PICTURES", QStringLiteral(VERRANO_STAGE_DIR "/.."));
}

void Click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}

QImage PlaceTile(int width, int height)
{
    // Red and green hold 0 to 255, so beyond 256 pixels a side the values repeat.
    QImage tile(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            tile.setPixel(x, y, qRgb(x, y, 200));
    return tile;
}
