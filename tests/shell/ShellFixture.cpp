#include "tests/shell/ShellFixture.h"

#include "game/frmVorano.h"
#include "shell/frmMatch.h"
#include "shell/frmName.h"
#include "shell/frmSave.h"
#include "shell/frmSpeed.h"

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

GameRecord ShellTest::SavedGame(const QString& description, int turn)
{
    GameRecord g;
    g.Turn = turn;
    g.PlayerCount = 2;
    g.GamePoints = 21;
    g.Hands[1][1] = 5;
    g.Description = description;
    return g;
}

void Click(QWidget* control)
{
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, control->rect().center());
}
