#pragma once
// The game-point setup: how many points win a game (21 or more), then either a
// new game or the current one goes on. Online, going on tells the other side
// the new target. Only the host of an online game sets it.

#include "platform/Form.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <functional>

// The verdict on the target typed in the box. The record fields that keep the
// target are 16-bit, so no target above 32767 is taken.
struct GamePointsCheck {
    enum Verdict { Accepted, TooFew, TooMany };
    Verdict verdict = TooFew;
    int points = 0;
};
GamePointsCheck CheckGamePoints(const QString& text);

// The line that gives the other side the new target: "MP # 25".
QString GamePointsLine(int points);

class FrmMatch : public Form {
    Q_OBJECT
public:
    FrmMatch();

    QLabel* lblMatch = nullptr;
    QLineEdit* txtPoints = nullptr;
    QLabel* lblpoints = nullptr;
    QPushButton* cmdCancel = nullptr;   // "Continue with Current Game"
    QPushButton* cmdStart = nullptr;    // "Start New Game"

    bool CheckPoints();
    void cmdCancel_Click();
    void cmdStart_Click();

    // Sends a protocol line to the other side; tests put a fake in its place.
    static std::function<void(const QString& line, int& socket)> SendLine;

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_Unload(int& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

inline FormRef<FrmMatch> frmMatch;
