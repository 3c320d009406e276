// A message for the person at the program from a layer without windows of
// its own (the data layer). The UI services take it when they are loaded;
// until then, and in programs without them, it goes to the log.
#pragma once
#include <QString>
#include <functional>

namespace qv::sys {

using UserNoticeSink = std::function<void(const QString &text)>;

// Hands `text` to the sink in force; never waits for anybody but the sink.
void tellUser(const QString &text);
// The UI services install theirs; an empty sink brings back the log.
void setUserNoticeSink(UserNoticeSink sink);

} // namespace qv::sys
