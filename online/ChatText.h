#pragma once
// The chat's decisions as plain functions of text: the emoticon shortcuts,
// what a sent line carries, and what a received chat line shows, plays and
// asks. No window, no socket, no file: frmChat and GetChatLine wrap these.

#include <QSize>
#include <QString>
#include <functional>

// ---- Sending -----------------------------------------------------------------

// The shortcut found in a text: the icon list entry it selects ("Wink",
// "Angry", ...) and the text with the three characters at the cut removed.
// No shortcut: an empty entry and the text unchanged.
struct ShortCut {
    QString entry;
    QString text;
};
ShortCut FindShortCut(const QString& text);

// Line breaks, tabs and every other control character of a text become
// blanks: a line on the wire ends only where the program ends it.
QString ChatBlanks(const QString& text);

// The transcript is kept short when the player sends: beyond 4000 characters
// only the last 3700 remain.
constexpr int kTranscriptLimit = 4000;
constexpr int kTranscriptKept = 3700;
QString CutTranscript(const QString& transcript);
// Received lines are appended without a cut; the transcript box holds at most
// this many characters and lets its oldest lines go beyond them.
constexpr int kTranscriptCapacity = 65536;

// ---- Received lines ----------------------------------------------------------

// A file name a peer may name: no folder, no drive, no "..", no wildcard, no
// control character, not empty. The file is looked up literally.
bool IsPlainFileName(const QString& name);

// A text is offered as a link only when it is a well-formed http or https
// address with a host.
bool IsWebAddress(const QString& text);

// The system notices' sender.
inline const QString kSystemSender = QStringLiteral("VERRANO: ");
// What the host answers a second caller.
inline const QString kBusyText = QStringLiteral("So you want to play with us? Sorry I'm busy!");

// Where the receiving copy stands when a chat line arrives, and what its
// folders hold.
struct ChatContext {
    bool online = true;        // gNetGame not 0
    int role = 0;              // gNetRole
    bool joined = true;        // the host's join line has arrived (gOpponentVersion not empty)
    std::function<bool(const QString& name)> iconExists;    // a plain name in "Icons"
    std::function<bool(const QString& name)> soundExists;   // a plain name in "Sounds"
};

// What one received chat line does.
struct ChatOutcome {
    enum Kind {
        NotChat,   // not an "SY" line: nothing more happens
        Link,      // ask, and open only on Yes; nothing written, nothing played
        Hidden,    // the hidden keyword: nothing at all
        Slap,      // the avatar is slapped; lblMessage gets message
        Shown,     // written to the transcript and shown
    };
    Kind kind = NotChat;
    QString sender;        // gChatSender
    QString text;          // the text after the sender, as finally shown (lblMessage)
    QString offlineTurn;   // offline only: what lblTurn shows (the notice sound plays); empty when online
    QString link;          // Link: the address
    QString message;       // Slap: lblMessage
    // Shown:
    bool picture = false;     // imgIcon is shown (a picture line)
    QString iconFile;         // the icon to load, a plain name in "Icons"; empty: imgIcon emptied
    QString transcriptLine;   // what the transcript gains after CR LF
    QString soundFile;        // a received sound to play, a plain name in "Sounds"
    bool notice = false;      // a system notice: "~108.tmp" and StatusMsg; else "~110.tmp" unless soundFile
    bool quit = false;        // the opponent's quit notice on the remote
    bool busyRefusal = false; // the host turned this remote away
};
// line: the received line without its LF.
ChatOutcome ReadChatLine(const QString& line, const ChatContext& context);

// ---- The avatar --------------------------------------------------------------

// The avatar's size for a box of W x H (twips) and a picture of its natural
// size: a clearly wide picture (height / width below 0.82) takes the box's
// width, any other the box's height, the other side following the picture's
// proportions. A picture that measures as nothing keeps the size it had.
QSize FitAvatar(QSize box, QSize picture, QSize current);
