#pragma once
// The online game's records: what each opponent and each interrupted match
// leave behind in the player's "Net" folder.

#include <QString>

// Counts a finished online game in the opponent's record; won is true when the
// local player won.
void RecordNetGameResult(bool won);
// Stores the match standing after each round, so that a lost connection can be
// resumed.
void SaveNetMatchState();
// Sends one protocol line, followed by its line feed, to the other side on
// the given socket (callers pass 1; the remote side sends on socket 0 and
// says so in socket).
void NetSend(QString& line, int& socket);
// Adds text to the log of the chat window and moves its caret to the end.
void AppendChatLog(const QString& text);
