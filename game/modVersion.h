#pragma once
// The program's version: the one source that the About box, the splash window
// and the online join line all read.

constexpr int kVersionMajor = 1;
constexpr int kVersionMinor = 0;
constexpr int kVersionRevision = 0;
