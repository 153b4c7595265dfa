#pragma once
// Small routines every part of the program calls: the cooperative wait, file
// tests, writing an embedded resource out, opening a web address, the computer's
// thinking delay, the screen density test and the per-user folders.

#include <QString>
#include <cstdint>
#include <functional>

// Waits, keeping the window alive; returns early once the program is closing.
void Pause(float seconds);

// -1 when path names a file or folder, or is a pattern that matches one; else 0.
int FileExists(const QString& path);

// Writes the embedded resource of type resType and number id to path as a new
// file, in place of whatever had that name (a link is replaced, not written
// through). 0 on success, else the run-time error number; on failure no part
// of the resource is left in the file.
int32_t ExtractResourceFile(int id, const QString& resType, const QString& path);

// Opens a web address in the desktop's browser, or a page of the manual
// ("help:...", platform/Help.h) in the help window; tells the player when
// it cannot.
void OpenInBrowser(const QString& url);

// The computer's pause before a move, by the speed setting 1..6.
float ThinkDelay(int speed);

// -1 when the screen has 96 logical pixels per inch.
int IsNormalDpi();

// The program's per-user folder, or an empty text when it cannot be told.
QString GetAppDataFolder();

// The documents folder for csidl 5; the program folder when it cannot be told.
constexpr int32_t CSIDL_PERSONAL = 5;
QString GetSpecialFolder(int32_t csidl);

// The number-to-text conversion that puts one blank before a number that is
// not negative (" 53", "-1").
QString Str(long long number);

// The number a text starts with, as the program reads numbers from text:
// blanks (spaces, tabs, line feeds) are skipped wherever they stand, then an
// optional sign and the digits up to the first other character; no digits
// read as 0. A number beyond 2147483647 either way is held there. digits
// tells whether any digit was read.
long long LeadingNumber(const QString& text, bool* digits = nullptr);

// What keeps a file from being opened, in a few words for a message ("a
// folder of that name stands in its place"): folder when a folder stands at
// its path, exists when a file does, link when the path is a symbolic link,
// error the system's number for the failed open, writing when it was opened
// for writing as well as reading. Causes without words of their own are told
// in the system's.
QString OpenProblemWords(bool folder, bool exists, bool link, int error, bool writing);
// The same for the file at path, looked at afresh; otherwise when it can be
// opened now. With writing, a missing file is made, as opening would.
QString FileOpenProblem(const QString& path, bool writing, const QString& otherwise);

// Tells the player that a file the game can do without (what: "The play
// list") is skipped, naming it and what is wrong with it.
void ReportSkippedFile(const QString& what, const QString& path, const QString& problem);

// Lets every wait of the platform end as soon as the program is closing.
void HookWaitsToClosing();

// The program's error box: "Here's the problem:", the error number and its
// description (warning icon). The text is kept in gErrorText as well.
void ShowProblemBox(int number, const QString& description);

// What the player is told to do when the disk that holds the data folder, where
// the game writes its records and sound files, is full.
QString MakeRoomText();

// What the player is told when something (what: "Your game") could not be
// stored: that the disk is full (error 61), or the program's error text for
// any other error.
QString NotStoredText(const QString& what, int number, const QString& description);
// The same for the current game.
QString GameNotStoredText(int number, const QString& description);
// Shows it in a box (warning icon).
void ShowGameNotStored(int number, const QString& description);

// Runs the handler of a user action (a click, a key, a menu command, a timer,
// a socket event). A run-time error it raises is shown in the program's error
// box and the game goes on: no exception ever crosses the event loop, and a
// failed action leaves nothing marked busy. A close of the main window that
// had to wait while handlers worked is carried out when the last of them
// returns.
void RunHandler(const std::function<void()>& handler);

// How many handlers are at work now, each one inside a wait of the one before
// (a handler at rest is not counted).
int HandlersRunning();

// Runs action, from the handler that calls this, once no other handler is at
// work: at once when none is, otherwise when the last of them returns, so that
// what it does to the table never lands in the middle of a deal, a replayed
// move or a wait that is still to see how it ended.
void WhenHandlersDone(const std::function<void()>& action);
// Runs action once no handler is at work any more, the one that calls this
// included: when it and every handler below it have returned; at once when
// none runs.
void WhenAllHandlersDone(const std::function<void()>& action);

// While one lives, the handler that made it is at rest: it only waits, for
// the player (an open drop-down menu) or for the music (a play list), and
// meanwhile the table takes clicks and a close goes through as when nothing
// runs. The handler checks its window after the wait.
class HandlerAtRest {
public:
    HandlerAtRest();
    ~HandlerAtRest();
    HandlerAtRest(const HandlerAtRest&) = delete;
    HandlerAtRest& operator=(const HandlerAtRest&) = delete;

private:
    bool counted_;
};
