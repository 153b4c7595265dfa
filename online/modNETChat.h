#pragma once
// The online module's chat lines: each received "SY" line is taken apart and
// shown, played, asked about or acted on (GetChatLine, declared in modNET.h).

#include <QString>

// The sender part of the last chat line: "name: " as received, "VERRANO: "
// for the host's notices, or empty when the text held no colon.
inline QString gChatSender;

// The stored phrase of each chat button 1..20 (element 0 is not used).
inline QString gChatButtonText[21];

// "Net/Chat.sav": twenty records of 100 characters, one per chat button.
constexpr int kChatRecordLength = 100;
constexpr int kChatButtons = 20;

// Stores the avatar chosen for the current opponent in that opponent's record
// (cut to the record's 50 characters); written back when an opponent's record
// is open.
void StoreOpponentAvatar(const QString& avatar);
