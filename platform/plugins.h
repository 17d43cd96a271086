#pragma once
// The desktop layer's plugins: libraries beside the program that bring in a
// system library needed only at times (Hunspell for the words the word store
// leaves undecided, the X Test extension for typed keys), so that a start and
// most lessons never map it. Each is loaded at the first call that needs it
// and never unloaded: what it made may live on.
#include <QString>
#include <QStringList>

namespace vx {

// The folders the plugins are looked for in, in order: the program's own and
// lib/vexum beside it (the installed layout), unless set otherwise.
QStringList pluginDirs();
// Points the plugins elsewhere (tests); an empty list brings back the
// program's folders. Entries resolved before are looked for afresh.
void setPluginDirs(const QStringList& dirs);

// The entry `symbol` of plugin `name` (its file name without the suffix) in
// the first of pluginDirs() where it loads; nullptr where it is in none of
// them, or none of them can load it (a library it needs is missing). Asked
// once: the answer, found or not, is kept until the folders change.
QFunctionPointer pluginEntry(const QString& name, const char* symbol);

}  // namespace vx
