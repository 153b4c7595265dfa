#include "online/modNET.h"

// Nothing is recorded until the opponents file arrives with online play.
void RecordNetGameResult(bool /*won*/) {}

// Nothing is stored until the opponents file arrives with online play.
void SaveNetMatchState() {}

// There is no chat window yet to log into.
void AppendChatLog(const QString& /*text*/) {}

// There is no connection to send on until online play arrives.
void NetSend(QString& /*line*/, int& /*socket*/) {}
