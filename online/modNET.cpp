#include "online/modNET.h"

// Nothing is recorded until the opponents file arrives with online play.
void RecordNetGameResult(bool /*won*/) {}

// Nothing is stored until the opponents file arrives with online play.
void SaveNetMatchState() {}

// There is no chat window yet to log into.
void AppendChatLog(const QString& /*text*/) {}
