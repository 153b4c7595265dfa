#pragma once
// The libraries that carry a back-end (media, network) live beside the program
// and are loaded the first time they are needed, to keep what they bring off
// the start-up path.

#include <QFunctionPointer>
#include <QString>

// The entry point `entry` of the library file `name`, looked for in `folder`
// alone, or when that is empty in the program folder and then beside the
// executable; null when no library there exports it. A library found stays
// loaded for the rest of the run: what it made may outlive its users while
// they shut down.
QFunctionPointer ResolveBackEndEntry(const char* name, const char* entry, const QString& folder = QString());
