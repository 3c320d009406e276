// A message for the person at the program from a layer without windows of
// its own (the data layer). The UI services take it when they are loaded;
// until then, and in programs without them, it goes to the log.
#pragma once
#include <QList>
#include <QString>
#include <functional>

namespace qv::sys {

using UserNoticeSink = std::function<void(const QString &text)>;

// Hands `text` to the sink in force; never waits for anybody but the sink.
void tellUser(const QString &text);
// A file that could not be written: `cause` is the clause that says why
// ("el disco está lleno"), kept apart for a caller that holds the notice and
// names the file in words of its own.
void tellUser(const QString &text, const QString &cause);
// The UI services install theirs; an empty sink brings back the log.
void setUserNoticeSink(UserNoticeSink sink);

struct HeldNotice
{
    QString text;
    QString cause; // empty when the notice gave none apart from its text
};

// While one lives, what its thread tells the person is kept in it rather
// than shown: for a caller that tells a failure in one box of its own,
// with what was kept as its cause. What was not taken is passed on when it
// goes (to a hold around it, else to the sink). One inside another keeps
// what is told while it lives.
class HeldNotices
{
public:
    HeldNotices();
    ~HeldNotices();
    HeldNotices(const HeldNotices &) = delete;
    HeldNotices &operator=(const HeldNotices &) = delete;

    bool isEmpty() const { return m_notices.isEmpty(); }
    // What was kept, in order; the hold is empty afterwards.
    QList<HeldNotice> take();
    // The texts kept, one a line (the hold is emptied): the cause for a
    // failure's box.
    QString takeText();
    // `cause` (a failure's own, may be empty) with the texts kept after
    // it, one a line: all a failure's one box says of why.
    QString takeWith(const QString &cause);
    // The first notice's cause apart (its text when it gave none), for a
    // caller that names the file in words of its own; "" when none was
    // kept. The hold is empty afterwards.
    QString takeFirstCause();

private:
    friend void tellUser(const QString &, const QString &);
    HeldNotices *m_outer;
    QList<HeldNotice> m_notices;
};

} // namespace qv::sys
