// Pictures of the dialogs for a person to look at, in $VERRANO_PICTURES or else
// the build folder. Under a real display (QT_QPA_PLATFORM=xcb) the screen is taken too.

#include "game/frmVorano.h"
#include "game/modGlobals.h"
#include "shell/frmMatch.h"
#include "shell/frmName.h"
#include "shell/frmSave.h"
#include "shell/frmSpeed.h"
#include "platform/Wait.h"
#include "tests/shell/ShellFixture.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSet>
#include <algorithm>
#include <iterator>
#include <gtest/gtest.h>

namespace {

// Saves a picture of the window and gives it back as it was saved.
QImage Picture(QWidget* window, const QString& name)
{
    const QString folder = ShellTest::PictureFolder();
    const QString path = folder + "/" + name + ".png";
    window->show();
    EXPECT_TRUE(window->grab().toImage().save(path));
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        // The window system maps and draws the window in its own time.
        window->raise();
        WaitUntil([] { return false; }, 0.3);
        QGuiApplication::primaryScreen()->grabWindow(0).save(folder + "/" + name + "-screen.png");
    }
    const QImage saved = QImage(path).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(saved.size(), window->size()) << name.toStdString();
    return saved;
}

// How many colours a picture holds: a blank or half-drawn window has few.
int Colours(const QImage& picture)
{
    QSet<QRgb> seen;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            seen.insert(picture.pixel(x, y));
    return static_cast<int>(seen.size());
}

// The colour a picture shows behind a text box's text: near its right edge,
// half-way down.
QRgb Background(const QImage& picture, const QWidget* box)
{
    const QPoint topLeft = box->mapTo(box->window(), QPoint(0, 0));
    return picture.pixel(topLeft.x() + box->width() - 5, topLeft.y() + box->height() / 2);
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
    const QImage save = Picture(frmSave.get(), QStringLiteral("saves-save"));
    // Each picture marks the slot chosen in it, and only that one.
    EXPECT_NE(Background(save, frmSave->Text1(3)), Background(save, frmSave->Text1(1)));
    EXPECT_EQ(Background(save, frmSave->Text1(5)), Background(save, frmSave->Text1(1)));
    frmSave.Unload();
    FlushDeletes();
    frmSave->LoadForm(1);
    Click(frmSave->Text1(5));
    const QImage restore = Picture(frmSave.get(), QStringLiteral("saves-restore"));
    EXPECT_NE(Background(restore, frmSave->Text1(5)), Background(restore, frmSave->Text1(1)));
    EXPECT_EQ(Background(restore, frmSave->Text1(2)), Background(restore, frmSave->Text1(1)));
    frmSave.Unload();

    const QImage pictures[] = {
        save,
        restore,
        Picture(frmName.get(), QStringLiteral("players")),
        Picture(frmSpeed.get(), QStringLiteral("speed")),
        Picture(frmMatch.get(), QStringLiteral("gamepoints")),
    };
    frmName.Unload();
    frmSpeed.Unload();
    frmMatch.Unload();
    for (const QImage& picture : pictures) {
        // A dialog drawn whole: its pictures, captions and texts.
        EXPECT_GE(Colours(picture), 64);
        EXPECT_EQ(std::count(std::begin(pictures), std::end(pictures), picture), 1) << "each dialog looks like itself";
    }
}
