#pragma once
// The online module's chat lines: each received "SY" line is taken apart and
// shown, played, asked about or acted on (GetChatLine, declared in modNET.h).

#include <QString>

// The sender part of the last chat line: "name: " as received, "VERRANO: "
// for the host's notices, or empty when the text held no colon.
inline QString gChatSender;

// The stored phrase of each chat button 1..20 (element 0 is not used).
inline QString gChatButtonText[21];
// The opponent's avatar picture, a file of the user's "Avatars" folder.
inline QString gOpponentAvatar = QStringLiteral("avatar.jpg");

// "Net/Chat.sav": twenty records of 100 characters, one per chat button.
constexpr int kChatRecordLength = 100;
constexpr int kChatButtons = 20;

// Stores the avatar chosen for the current opponent in that opponent's record
// (the opponents' records keep it).
void StoreOpponentAvatar(const QString& avatar);
