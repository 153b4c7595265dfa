#pragma once
// The tutorial: a small window beside the table that shows one tip at a time
// from "tutorial.txt", with Next and Back. A tip's command (after the first
// "<" of its line) says which hand cards the player may play, plays the
// capture sound, puts a stored position of "backup.sav" on the table, or,
// for a line without "<", lets the computer move. While the window is open
// gTutorialMode is -1, and the rest of the program plays the tutorial game.

#include "platform/Form.h"
#include "platform/PictureBox.h"
#include "platform/PictureButton.h"
#include "shell/Class1.h"

#include <QByteArray>
#include <QLabel>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The script's file in the program folder.
inline const QString kTutorialScript = QStringLiteral("tutorial.txt");

// The lines of a script file, one tip each, in order. A line ends at CR LF
// (a lone LF or CR ends one too); a last line without its end counts, and a
// file that ends with a line end has no empty line after it. The text is
// read as UTF-8 when it is valid UTF-8, else as Windows-1252.
QStringList SplitTutorialScript(const QByteArray& bytes);

// Each "~" of a tip becomes a paragraph break: two line breaks.
QString ExpandTipBreaks(const QString& tip);

// Two characters of a command read as a number: blanks before it skipped,
// reading stops at the first character that is not part of a number, and
// the number is rounded to a whole one (" 3", "3 " and "03" all give 3).
int ReadTipNumber(const QString& chars);

// A tip's line split into what it shows and its command. The command starts
// at the first "<" (position p) and is read at fixed places: L1 at p + 1,
// N1 at p + 3..p + 4, L2 at p + 5, N2 at p + 7..p + 8.
struct TipCommand {
    QString text;              // what is shown: the whole line, or the part before "<"
    bool computerMove = true;  // no "<": the computer makes its move
    QString l1;                // "P" play, "R" capture sound; anything else is a plain tip
    int n1 = 0;                // which hand cards "P" lets the player play
    QString l2;                // "R" puts record n2 of "backup.sav" on the table
    int n2 = 0;
};
TipCommand ParseTip(const QString& tip);

// The hand boxes (1..4) that a play command with this number enables.
std::vector<int> HandBoxesToPlay(int n1);

// Where a step back lands, given the tip before the one shown: the tip it
// shows, the first of its section when it lies in one, and what is put on
// the table before that tip comes. A tip shows the table it describes, and
// its move can be made, also after the player has gone on from it.
struct TutorialBackStep {
    enum class Table {
        Keep,         // the tip lays out its table itself, or asks for none
        RoundStart,   // the dealt round's start, and the computer's opening move
        Clear,
    };
    int tip = 0;
    Table table = Table::Keep;
};
TutorialBackStep TutorialBackTo(int tip);

// What the tip box says when the script is missing.
QString MissingScriptText();

class FrmTip : public Form {
    Q_OBJECT
public:
    FrmTip();

    PictureBox* Picture1 = nullptr;
    QLabel* lblTipText = nullptr;
    PictureButton* cmdNextTip = nullptr;
    PictureButton* cmdBack = nullptr;
    PictureButton* cmdOK = nullptr;   // "Close Tutorial"

    // Reads the script and shows tip 1; false when the file does not exist.
    bool LoadTips(const QString& sFile);
    // Shows tip mTipIndex, its command carried out.
    void DisplayCurrentTip();
    // Carries out a tip's command and returns the text to show.
    QString ReadEnableInfo(const QString& TipString);

    int TipIndex() const { return mTipIndex; }
    int TipCount() const { return static_cast<int>(mTips.size()); }

    void cmdNextTip_Click();
    void cmdBack_Click();
    void cmdOK_Click();

protected:
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void StepTutorial(bool goBack);
    // Places the window beside the main window, or at the screen's right edge.
    void MoveBesideTable();

    QStringList mTips;
    int mTipIndex = 0;
    int mHeight = 0;   // the size last laid out, in pixels
    int mWidth = 0;
    std::unique_ptr<Class1> mTopper;
};

inline FormRef<FrmTip> frmTip;
