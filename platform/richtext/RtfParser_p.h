// The RTF reader proper: interprets the tokens with a stack of group states
// and collects paragraphs of formatted runs. Both the document and the
// plain-text conversions are built from what it collects.
#pragma once
#include <QList>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>

namespace qv::richtext {

struct RtfRun
{
    QString text; // U+2028 marks a line break (\line)
    QTextCharFormat format;
};

struct RtfParagraph
{
    QTextBlockFormat format;
    QList<RtfRun> runs;
    QString text() const;
};

struct RtfContent
{
    QList<RtfParagraph> paragraphs;
};

// Reads an RTF document starting at the first "{\rtf" of `rtf`. With
// `withFormats` false only the text is collected (formats stay empty).
// Never fails; malformed input gives the text read up to where it broke.
RtfContent parseRtf(const QString &rtf, bool withFormats);

// Where an RTF document starts: the position of "{\rtf" when only blanks
// precede it, otherwise -1 (the text is plain text).
qsizetype rtfStart(const QString &text);

// A font name as RTF can carry it: without ';', braces, backslashes and
// control characters, trimmed. Empty: no family of its own.
QString cleanFontName(const QString &name);

// Document units (1/96 inch) per twip and back.
constexpr double kTwipsPerUnit = 15.0;

} // namespace qv::richtext
