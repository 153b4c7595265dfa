// Pictures of the dialogs for a person to look at: set VERRANO_PICTURES to a
// folder. Under a real display (QT_QPA_PLATFORM=xcb) the screen is taken too.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "shell/frmMatch.h"
#include "shell/frmName.h"
#include "shell/frmSave.h"
#include "shell/frmSpeed.h"
#include "platform/Wait.h"
#include "tests/shell/ShellFixture.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <gtest/gtest.h>

namespace {

void Picture(QWidget* window, const QString& name)
{
    const QString folder = qEnvironmentVariable("VERRANO_PICTURES", QDir::currentPath());
    window->show();
    EXPECT_TRUE(window->grab().toImage().save(folder + "/" + name + ".png"));
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        // The window system maps and draws the window in its own time.
        window->raise();
        WaitUntil([] { return false; }, 0.3);
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/" + name + "-screen.png");
    }
}

} // namespace

class PicturesTest : public ShellTest {};

TEST_F(PicturesTest, PicturesOfTheDialogs)
{
    PutRecord("backup.sav", 1, SavedGame(QStringLiteral("Monday game")).ToBytes());
    PutRecord("backup.sav", 2, SavedGame(QStringLiteral("^^NET 01/02/24_10:00Bob")).ToBytes());
    PutRecord("backup.sav", 5, SavedGame(QStringLiteral("Before lunch")).ToBytes());
    PlayerRecord bob = PlayerRecord::FromBytes(GetRecord("players.sav", kTemplateRecord, PlayerRecord::kLength));
    bob.Name = QStringLiteral("Bob");
    PutRecord("players.sav", 2, bob.ToBytes());
    StartProgram();
    gTurn = 1;
    gGameOver = 0;

    frmSave->LoadForm(0);
    Click(frmSave->Text1(3));
    Picture(frmSave.get(), QStringLiteral("saves-save"));
    frmSave.Unload();
    FlushDeletes();
    frmSave->LoadForm(1);
    Click(frmSave->Text1(5));
    Picture(frmSave.get(), QStringLiteral("saves-restore"));
    frmSave.Unload();

    Picture(frmName.get(), QStringLiteral("players"));
    frmName.Unload();
    Picture(frmSpeed.get(), QStringLiteral("speed"));
    frmSpeed.Unload();
    Picture(frmMatch.get(), QStringLiteral("gamepoints"));
    frmMatch.Unload();
}
