#pragma once
// The user's manual, shown in the help window: at its contents, or at the
// topic named by a keyword ("Connect").

#include <QString>

void ShowHelp(const QString& topic = QString());
